#pragma once

#include "game/bots/BaseBotState.h"

class AllyController;

// Stands still for a moment, then goes wandering.
class AllyIdleState : public BaseBotState {
public:
    explicit AllyIdleState(AllyController& ally);

    float timeStayIdle = 1.0f;

    void OnEnterState() override;
    void OnUpdateState() override;
    void OnExitState() override;

private:
    AllyController& _ally;
};
