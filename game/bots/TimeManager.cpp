/*
 * Adds frame time to a running total and to a counter that stops at the threshold. IdleState asks
 * AtMomentBotReachPlayer, and the chase and the run to the player call ResetCounter as they end,
 * which also clears the nextbots' flags.
 */
#include "game/bots/TimeManager.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "game/bots/MapObjectManager.h"
#include "game/state/GameConfig.h"
#include "game/state/GameData.h"
#include "game/state/GlobalGameManager.h"

namespace {
// Without a record the clock never reaches its threshold.
constexpr float NO_THRESHOLD = 1e30f;
} // namespace

void TimeManager::Start() {
    if (GlobalGameManager* manager = GlobalGameManager::instance.get()) {
        gameConfig = manager->GetConfig();
    }
}

void TimeManager::Update() {
    const float dt = engine::Time::deltaTime();
    playTime += dt;
    if (isCounting) {
        counter += dt;
        if (counter >= (gameConfig ? gameConfig->timeBotTryToReachPlayer : NO_THRESHOLD)) {
            // Only the counting stops; the counter keeps its value until ResetCounter.
            isCounting = false;
            // gameConfig cannot be null here, because NO_THRESHOLD is out of the counter's reach.
            engine::Trace::Event("interception",
                                 {{"threshold", gameConfig->timeBotTryToReachPlayer}, {"play_time", playTime}});
        }
    }
}

bool TimeManager::AtMomentBotReachPlayer() const {
    return counter > (gameConfig ? gameConfig->timeBotTryToReachPlayer : NO_THRESHOLD);
}

void TimeManager::ResetCounter() {
    counter = 0.0f;
    isCounting = true;
    if (MapObjectManager* objects = MapObjectManager::instance.get()) {
        objects->ResetCounter();
    }
    engine::Log::Info("Reset counter");
}

float TimeManager::GetTimeDecreasePaetronRadius() const {
    const int timeCoef = gameConfig ? gameConfig->TimeCoef : 0;
    const int coinCoef = gameConfig ? gameConfig->CoinCoef : 0;
    // Survival shortens the search with play time: with TimeCoef 30, 90 seconds give 12 - 3 = 9,
    // and from 360 seconds on the result is zero or less.
    if (GameData::GameMode == GameMode::SURVIVAL) {
        // A divisor of 0 would give 0/0 at the very start; its limit, "no search", is what we use.
        return timeCoef > 0 ? 12.0f - playTime / static_cast<float>(timeCoef) : 0.0f;
    }
    // Integer division lowers the time in whole steps: 12 coins with CoinCoef 5 give 7 - 2 = 5. A
    // coefficient of 0, or no record, leaves it at 7.
    const int quotient = coinCoef != 0 ? GameData::NumCoinCollected / coinCoef : 0;
    return static_cast<float>(7 - quotient);
}
