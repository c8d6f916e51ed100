#pragma once

#include <string>

#include "game/player/BaseAnimatorControl.h"

// The first-person camera rig's sway. Each call returns the length of the clip it starts (0 if none).
class CamAnimatorControl : public BaseAnimatorControl {
public:
    static inline const std::string TRIGGER_IDLE = "Idle";
    static inline const std::string TRIGGER_RUN = "Run";

    float Idle();
    float PlayRun();
};
