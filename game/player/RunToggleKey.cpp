/*
 * Turns key presses and releases into SetIsOn calls on the run button; while that button is
 * missing or inactive, key changes are dropped and not made up later.
 */
#include "game/player/RunToggleKey.h"

#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "game/hud/ToggleButtonInputUI.h"

void RunToggleKey::Update() {
    ToggleButtonInputUI* button = sceneObject().GetComponent<ToggleButtonInputUI>();
    if (!button || !button->isActiveAndEnabled()) {
        return;
    }
    if (engine::Input::GetKeyDown(key)) {
        button->SetIsOn(true);
    } else if (engine::Input::GetKeyUp(key)) {
        button->SetIsOn(false);
    }
    if (engine::Input::GetKeyDown(toggleKey)) {
        button->SetIsOn(!button->isOn);
    }
}
