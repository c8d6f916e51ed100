/*
 * Sets the destination once, on entry, then watches time and distance until it hands over to
 * patrol.
 */
#include "game/bots/TryingReachPlayerState.h"

#include "engine/core/Time.h"
#include "game/bots/BaseBotController.h"
#include "game/bots/TimeManager.h"

void TryingReachPlayerState::OnEnterState() {
    _botController.SetTargetPlayer();
    timeCounter = 0.0f;
}

void TryingReachPlayerState::OnUpdateState() {
    timeCounter += engine::Time::deltaTime();
    // The first second is skipped because a path just requested may not have a meaningful
    // remaining distance yet, as in PaetronState.
    if (timeCounter < 1.0f) {
        return;
    }
    if (timeCounter >= maxTimeInState || _botController.ReachDestination()) {
        _botController.ChangeToPaetron();
    }
}

void TryingReachPlayerState::OnExitState() {
    if (TimeManager* clock = TimeManager::instance.get()) {
        clock->ResetCounter();
    }
}
