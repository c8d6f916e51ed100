/*
 * Keeps `isOn`, the run cell and the on group in step. Touches and the player's switch-off both go
 * through SetIsOn, which writes all three; Start pushes the initial `isOn` out the same way and
 * then subscribes.
 */
#include "game/hud/ToggleButtonInputUI.h"

#include "engine/core/SceneObject.h"
#include "game/audio/SimpleSoundManager.h"
#include "game/player/SC_FPSController.h"
#include "game/state/BooleanVariable.h"

void ToggleButtonInputUI::Start() {
    if (!playerController) {
        playerController = SC_FPSController::instance;
    }
    if (runState) {
        runState->value = isOn;
    }
    Refresh();
    if (SC_FPSController* player = playerController.get()) {
        // The handler holds a Ref and tests it at each call instead of relying on a raw `this`.
        engine::Ref<ToggleButtonInputUI> self(this);
        _switchOff = player->OnSwitchOffRunning.Subscribe([self] {
            if (ToggleButtonInputUI* button = self.get()) {
                button->SetIsOn(false);
            }
        });
    }
}

void ToggleButtonInputUI::OnDestroy() {
    // 0 stands for no subscription, as when Start found no player.
    if (SC_FPSController* player = playerController.get(); player && _switchOff != 0) {
        player->OnSwitchOffRunning.Unsubscribe(_switchOff);
    }
    _switchOff = 0;
    TouchButton::OnDestroy();
}

void ToggleButtonInputUI::SetIsOn(bool on) {
    isOn = on;
    if (runState) {
        runState->value = on;
    }
    Refresh();
}

void ToggleButtonInputUI::Refresh() {
    if (engine::SceneObject* group = onGroup.get(); group && group->activeSelf() != isOn) {
        group->SetActive(isOn);
    }
}

void ToggleButtonInputUI::PointerDown(const engine::Touch& touch) {
    // Switched first, so the base class handles the touch with the new state in place.
    SetIsOn(!isOn);
    TouchButton::PointerDown(touch);
    PlaySelectClick();
}

void ToggleButtonInputUI::PlaySelectClick() {
    if (SimpleSoundManager* sounds = SimpleSoundManager::Instance.get()) {
        sounds->Click_Select();
    }
}
