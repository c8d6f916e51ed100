/*
 * Times one patrol walk and records why it ended. _endReason is set just before the change to idle
 * is requested, so that OnExitState can read it for the trace and then clear it.
 */
#include "game/bots/PaetronState.h"

#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "game/bots/BaseBotController.h"

void PaetronState::OnEnterState() {
    timeCounter = 0.0f;
    // Stays null unless this state ends the patrol itself.
    _endReason = nullptr;
    _botController.ChoosePaetronDestination();
}

void PaetronState::OnExitState() {
    if (engine::Trace::enabled()) {
        _botController.TracePatrolEnd(_endReason ? _endReason : "interrupted", timeCounter);
    }
    _endReason = nullptr;
}

void PaetronState::OnUpdateState() {
    timeCounter += engine::Time::deltaTime();
    // The path is still being planned in the first moments; its remaining distance means little.
    if (timeCounter < 1.0f) {
        return;
    }
    if (_botController.ReachDestination()) {
        _endReason = "arrived";
        _botController.ChangeToIdle();
    }
    if (timeCounter >= maxTimeInState) {
        // Arrival and time limit can fall in the same frame; if the arrival has already changed
        // the state, no timeout is recorded.
        if (_botController.currBotState == this) {
            _endReason = "timeout";
        }
        _botController.ChangeToIdle();
    }
}
