#pragma once

class BaseBotController;

// One state of a nextbot's brain. The controller calls the hooks: OnPreEnterState before the old
// state exits, OnEnterState after it, OnUpdateState every frame while current, OnExitState on leaving.
class BaseBotState {
public:
    explicit BaseBotState(BaseBotController& botController) : _botController(botController) {}
    virtual ~BaseBotState() = default;
    BaseBotState(const BaseBotState&) = delete;
    BaseBotState& operator=(const BaseBotState&) = delete;

    // Seconds of scaled time in the state; each state resets and advances it itself.
    float timeCounter = 0.0f;

    virtual void OnPreEnterState() {}
    virtual void OnEnterState() {}
    virtual void OnExitState() {}
    virtual void OnUpdateState() {}

protected:
    BaseBotController& _botController;
};
