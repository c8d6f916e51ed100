#pragma once

#include "game/bots/BaseBotState.h"

// Stands still for a moment, then patrols, or runs at the player when the interception moment has
// come and this is the nextbot nearest to the player.
class IdleState : public BaseBotState {
public:
    using BaseBotState::BaseBotState;

    float timeStayIdle = 1.0f;

    void OnEnterState() override;
    void OnUpdateState() override;
    void OnExitState() override;
};
