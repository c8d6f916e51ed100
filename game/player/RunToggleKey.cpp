#include "game/player/RunToggleKey.h"

#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Toggle.h"

void RunToggleKey::Update() {
    engine::Toggle* toggle = sceneObject().GetComponent<engine::Toggle>();
    if (!toggle || !toggle->interactable) {
        return;
    }
    if (engine::Input::GetKeyDown(key)) {
        toggle->SetIsOn(true);
    } else if (engine::Input::GetKeyUp(key)) {
        toggle->SetIsOn(false);
    }
    if (engine::Input::GetKeyDown(toggleKey)) {
        toggle->SetIsOn(!toggle->isOn());
    }
}
