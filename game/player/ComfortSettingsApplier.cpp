#include "game/player/ComfortSettingsApplier.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Slider.h"
#include "game/player/RunCamera.h"
#include "game/player/SC_FPSController.h"
#include "game/state/ComfortSettings.h"

void ComfortSettingsApplier::Start() {
    Apply(ComfortSettings::Current());
    _changed = ComfortSettings::Changed().Subscribe([this](const ComfortSettings& s) { Apply(s); });
    _subscribed = true;
}

void ComfortSettingsApplier::OnDestroy() {
    if (_subscribed) {
        ComfortSettings::Changed().Unsubscribe(_changed);
        _subscribed = false;
    }
}

void ComfortSettingsApplier::Apply(const ComfortSettings& settings) {
    SC_FPSController* player = sceneObject().GetComponent<SC_FPSController>();
    if (!player) {
        return;
    }
    ApplyTo(*player, settings);
    if (RunCamera* camera = player->runCamera.get()) {
        ApplyTo(*camera, settings);
    }
}

void ComfortSettingsApplier::ApplyTo(SC_FPSController& player, const ComfortSettings& settings) {
    player.rotate_drag_sensity = settings.lookSensitivity;
    // The player reads its sensitivity back from the slider every frame.
    if (engine::Slider* slider = player.sliderDragSensity.get()) {
        slider->SetValue(settings.lookSensitivity);
    }
}

void ComfortSettingsApplier::ApplyTo(RunCamera& camera, const ComfortSettings& settings) {
    const float zoom = camera.runningFOV - camera.walkingFOV;
    const float shift = settings.fieldOfView - camera.walkingFOV;
    camera.walkingFOV = settings.fieldOfView;
    camera.runningFOV = settings.fieldOfView + zoom;
    if (engine::Camera* cam = camera.cam.get()) {
        // Wherever the run's zoom has got to, it moves with the new view at once.
        cam->fieldOfView = std::clamp(cam->fieldOfView + shift, std::min(camera.walkingFOV, camera.runningFOV),
                                      std::max(camera.walkingFOV, camera.runningFOV));
    }
    camera.headBob = settings.headBob;
    // Taken up as the bob passes through zero, so switching it off never jumps the view.
    camera.targetHowBig = settings.headBob ? camera.walkingShakeBienDo : 0.0f;
}
