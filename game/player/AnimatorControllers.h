#pragma once

#include <memory>

#include "engine/anim/AnimatorController.h"

// The game's standard state machines, built once and shared.
class AnimatorControllers {
public:
    // The character's state names, for the figure that shows them.
    static constexpr const char* IDLE_STATE = "idle";
    static constexpr const char* WALK_STATE = "walk";
    static constexpr const char* RUN_STATE = "run";
    static constexpr const char* DIE_STATE = "die";

    // States idle (entry), walk, run, die; triggers "Idle", "Walk", "Run", "Die" lead to them from any
    // state. Clips: "Idle" 1 s, "Walk" 0.8 s, "Run" 0.6 s, all looping; "Die" 1.5 s, played once.
    static std::shared_ptr<const engine::AnimatorController> Character();
    // States idle (entry) and run; triggers "Idle" and "Run" from any state. Clips "Idle" 1 s and
    // "Run" 0.6 s (one stride of the character's run), both looping.
    static std::shared_ptr<const engine::AnimatorController> CameraRig();
};
