/*
 * Hands each frame to the controller and, on leaving, clears the target before restarting the
 * clock, if there is one.
 */
#include "game/bots/ChasingState.h"

#include "game/bots/BaseBotController.h"
#include "game/bots/TimeManager.h"

void ChasingState::OnUpdateState() {
    _botController.ChaseTarget();
}

void ChasingState::OnExitState() {
    _botController.ClearTarget();
    if (TimeManager* clock = TimeManager::instance.get()) {
        clock->ResetCounter();
    }
}
