/*
 * Halts the ally on entry, adds up frame time and hands over to the patrol after timeStayIdle
 * seconds; the count is cleared because the same state object is entered again and again.
 */
#include "game/allies/AllyIdleState.h"

#include "engine/core/Time.h"
#include "game/allies/AllyController.h"

AllyIdleState::AllyIdleState(AllyController& ally) : BaseBotState(ally), _ally(ally) {}

void AllyIdleState::OnEnterState() {
    timeCounter = 0.0f;
    _ally.Stay();
}

void AllyIdleState::OnUpdateState() {
    timeCounter += engine::Time::deltaTime();
    if (timeCounter >= timeStayIdle) {
        _ally.ChangeToPaetron();
    }
}

void AllyIdleState::OnExitState() {
    timeCounter = 0.0f;
}
