/*
 * Counts frame time up to timeStayIdle, then asks the controller for one of two follow-up states.
 */
#include "game/bots/IdleState.h"

#include "engine/core/Time.h"
#include "game/bots/BaseBotController.h"
#include "game/bots/MapObjectManager.h"
#include "game/bots/TimeManager.h"

void IdleState::OnEnterState() {
    timeCounter = 0.0f;
    _botController.Stay();
}

void IdleState::OnUpdateState() {
    timeCounter += engine::Time::deltaTime();
    if (timeCounter < timeStayIdle) {
        return;
    }
    const TimeManager* clock = TimeManager::instance.get();
    const MapObjectManager* objects = MapObjectManager::instance.get();
    // The clock is asked before GetNearestBot, so the search through the nextbots is skipped until
    // the threshold has passed. If either manager is absent, the nextbot patrols.
    if (clock && clock->AtMomentBotReachPlayer() && objects && objects->GetNearestBot() == &_botController) {
        _botController.ChangeToTryingReachPlayer();
    } else {
        _botController.ChangeToPaetron();
    }
}

void IdleState::OnExitState() {
    timeCounter = 0.0f;
}
