#pragma once

#include <string>

#include "game/player/BaseAnimatorControl.h"

// The character's body animations. Each call returns the length of the clip it starts (0 if none).
class PlayerAnimatorControl : public BaseAnimatorControl {
public:
    static inline const std::string ANIM_IDLE = "Idle";
    static inline const std::string ANIM_RUN = "Run";
    static inline const std::string ANIM_WALK = "Walk";
    static inline const std::string ANIM_DEATH = "Die";

    float PlayIdleAnim();
    float PlayRunAnim();
    float PlayWalkAnim();
    float PlayDeathAnim();
};
