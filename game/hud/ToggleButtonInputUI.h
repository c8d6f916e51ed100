#pragma once

#include "engine/core/Callbacks.h"
#include "engine/core/Ref.h"
#include "engine/ui/TouchButton.h"

namespace engine {
class SceneObject;
}

class SC_FPSController;
struct BooleanVariable;

// The on-screen run button: each touch on it switches the run on or off (the run-toggle cell),
// `onGroup` shows while it is on, and the player's run ending on its own switches it off.
class ToggleButtonInputUI : public engine::TouchButton {
public:
    bool isOn = false;
    engine::Ref<engine::SceneObject> onGroup;
    BooleanVariable* runState = nullptr;
    // Whose run ending switches the button off; the level's player when unset at start.
    engine::Ref<SC_FPSController> playerController;

    // The cell takes `isOn`; subscribes to the player's OnSwitchOffRunning.
    void Start() override;
    void OnDestroy() override;

    // Sets the state, the cell and the on group (the keyboard's way in, and the switch-off).
    void SetIsOn(bool on);
    // `onGroup` shown exactly while on.
    void Refresh();

protected:
    void PointerDown(const engine::Touch& touch) override;

private:
    void PlaySelectClick();

    engine::Callbacks<>::Id _switchOff = 0;
};
