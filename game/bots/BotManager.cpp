/*
 * Feeds nextbots into the level through one counter, currBotIndex, which goes up on each attempt,
 * even one that is refused or finds no spawn point. Start makes the first batch and Update times
 * the later attempts; both go through SpawnBot, which picks a point, builds the copy and registers
 * it. Once spawnedAllBot is set Update does nothing, but SpawnBot can still be called directly.
 */
#include "game/bots/BotManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "game/bots/BaseBotController.h"
#include "game/bots/MapObjectManager.h"
#include "game/bots/NextBotTemplate.h"
#include "game/state/GameConfig.h"
#include "game/state/GlobalGameManager.h"

namespace {
constexpr int DEBUG_BATCH = 5;
} // namespace

void BotManager::Start() {
    if (!config) {
        if (GlobalGameManager* manager = GlobalGameManager::instance.get()) {
            config = manager->GetConfig();
        }
    }
    if (!config) {
        engine::Log::Error("BotManager has no game config: no nextbots spawn");
        // Keeps Update away from config, which it reads without a null check.
        spawnedAllBot = true;
        return;
    }
    // With numNextBotAtStart 3 and maxNextBot 5, the batch leaves the index at 2. Timed attempts 3
    // and 4 then spawn, and attempt 5 is refused and ends the timing.
    for (int i = 0; i < config->numNextBotAtStart; ++i) {
        SpawnBot(false, false);
    }
    // The timed attempts continue the count from here, so the level ends up with exactly maxNextBot.
    currBotIndex = config->numNextBotAtStart - 1;
}

void BotManager::Update() {
    if (spawnedAllBot) {
        return;
    }
    timeCounter += engine::Time::deltaTime();
    if (timeCounter >= static_cast<float>(config->timeSpawnNextBot)) {
        SpawnBot(true, false);
    }
}

void BotManager::SpawnBot(bool randomBot, bool ignoreMax) {
    ++currBotIndex;
    // Reset ahead of the early returns, so a failed attempt also waits a full interval before the
    // next one.
    timeCounter = 0.0f;
    if (!ignoreMax && (!config || currBotIndex >= config->maxNextBot)) {
        spawnedAllBot = true;
        return;
    }
    if (spawnPointTransforms.empty()) {
        engine::Log::Error("BotManager has no spawn points");
        return;
    }
    const int i = engine::Random::Range(0, static_cast<int>(spawnPointTransforms.size()));
    engine::SceneObject* point = spawnPointTransforms[static_cast<std::size_t>(i)].get();
    if (!point) {
        engine::Log::Error("BotManager spawn point " + std::to_string(i) + " is gone");
        return;
    }
    BaseBotController* bot = nullptr;
    {
        // The inner braces close the batch before the registration below; the rotation is set
        // while it is still open.
        engine::ObjectBatch batch; // isRandomBot is set before the set-up runs
        engine::SceneObject& o = NextBotTemplate::Spawn(point->transform().position(), randomBot);
        o.transform().SetRotation(point->transform().rotation());
        bot = o.GetComponent<BaseBotController>();
    }
    MapObjectManager* objects = MapObjectManager::instance.get();
    if (objects && bot) {
        objects->AddBot(*bot);
    }
    if (engine::Trace::enabled() && bot) {
        const glm::vec3 p = point->transform().position();
        // The index is looked up after AddBot, so it is the new nextbot's place in the registry,
        // or -1 without a registry.
        engine::Trace::Event("bot_spawned", {{"bot", objects ? objects->IndexOf(bot) : -1}, {"pos", {p.x, p.y, p.z}}});
    }
}

// These attempts skip the limit test but still raise currBotIndex and restart the interval.
void BotManager::Spawn5Bot() {
    for (int i = 0; i < DEBUG_BATCH; ++i) {
        SpawnBot(true, true);
    }
}
