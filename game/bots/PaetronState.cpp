#include "game/bots/PaetronState.h"

#include "engine/core/Time.h"
#include "game/bots/BaseBotController.h"

void PaetronState::OnEnterState() {
    timeCounter = 0.0f;
    _botController.ChoosePaetronDestination();
}

void PaetronState::OnUpdateState() {
    timeCounter += engine::Time::deltaTime();
    // The path is still being planned in the first moments; its remaining distance means little.
    if (timeCounter < 1.0f) {
        return;
    }
    if (_botController.ReachDestination()) {
        _botController.ChangeToIdle();
    }
    if (timeCounter >= maxTimeInState) {
        _botController.ChangeToIdle();
    }
}
