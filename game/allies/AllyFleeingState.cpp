/*
 * Times the flight steps and leaves their planning to AllyController::FleeingFromTarget, which may
 * switch the ally to idle while this state is still being entered or updated.
 */
#include "game/allies/AllyFleeingState.h"

#include "engine/core/Time.h"
#include "game/allies/AllyController.h"

AllyFleeingState::AllyFleeingState(AllyController& ally) : BaseBotState(ally), _ally(ally) {}

void AllyFleeingState::OnEnterState() {
    counter = 0.0f;
    _ally.FleeingFromTarget();
}

void AllyFleeingState::OnUpdateState() {
    if (_ally.IsDie()) {
        return;
    }
    if (!_ally.ReachDestination()) {
        counter += engine::Time::deltaTime();
        if (counter < updateInterval) {
            return;
        }
    }
    _ally.FleeingFromTarget();
    counter = 0.0f;
}
