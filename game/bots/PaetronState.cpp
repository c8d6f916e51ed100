#include "game/bots/PaetronState.h"

#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "game/bots/BaseBotController.h"
#include "game/bots/MapObjectManager.h"

void PaetronState::OnEnterState() {
    timeCounter = 0.0f;
    _endReason = nullptr;
    _botController.ChoosePaetronDestination();
}

void PaetronState::OnExitState() {
    if (engine::Trace::enabled()) {
        const MapObjectManager* objects = MapObjectManager::instance.get();
        engine::Trace::Event("patrol_end", {{"bot", objects ? objects->IndexOf(&_botController) : -1},
                                            {"reason", _endReason ? _endReason : "interrupted"},
                                            {"seconds", timeCounter},
                                            {"remaining", _botController.RemainingDistance()}});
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
        if (_botController.currBotState == this) {
            _endReason = "timeout";
        }
        _botController.ChangeToIdle();
    }
}
