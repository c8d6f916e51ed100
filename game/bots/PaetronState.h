#pragma once

#include "game/bots/BaseBotState.h"

// Walks to a patrol point chosen on entry; idles once there (after at least a second) or after
// maxTimeInState seconds, whichever comes first.
class PaetronState : public BaseBotState {
public:
    using BaseBotState::BaseBotState;

    float maxTimeInState = 12.0f;

    void OnEnterState() override;
    void OnExitState() override;
    void OnUpdateState() override;

private:
    // Why the patrol is ending, for the trace; anything else (a chase, a strike) interrupted it.
    const char* _endReason = nullptr;
};
