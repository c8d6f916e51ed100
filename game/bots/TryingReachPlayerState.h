#pragma once

#include "game/bots/BaseBotState.h"

// Runs to where the player stood on entry (not followed later); patrols once there (after at
// least a second) or after maxTimeInState seconds.
class TryingReachPlayerState : public BaseBotState {
public:
    using BaseBotState::BaseBotState;

    float maxTimeInState = 30.0f;

    void OnEnterState() override;
    void OnUpdateState() override;
    // Restarts the interception clock.
    void OnExitState() override;
};
