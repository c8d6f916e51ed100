#pragma once

#include "game/bots/BaseBotState.h"

class AllyController;

// Runs away from the nextbot the ally noticed, planning a new flight point on arrival or every
// updateInterval seconds, until that nextbot is safeDistance away.
class AllyFleeingState : public BaseBotState {
public:
    explicit AllyFleeingState(AllyController& ally);

    float counter = 0.0f;
    float updateInterval = 5.0f;

    void OnEnterState() override;
    void OnUpdateState() override;

private:
    AllyController& _ally;
};
