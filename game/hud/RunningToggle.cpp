/*
 * Copies the run cell into the toggle each frame, if both are set.
 */
#include "game/hud/RunningToggle.h"

#include "engine/ui/Toggle.h"
#include "game/state/BooleanVariable.h"

void RunningToggle::Update() {
    if (engine::Toggle* toggle = runningToggle.get(); toggle && runningVariable) {
        toggle->SetIsOn(runningVariable->value);
    }
}
