#pragma once

#include "game/bots/BaseBotState.h"

// Follows the current target every frame until it is too far or dead.
class ChasingState : public BaseBotState {
public:
    using BaseBotState::BaseBotState;

    void OnUpdateState() override;
    // Drops the target and restarts the interception clock.
    void OnExitState() override;
};
