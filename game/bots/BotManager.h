#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "game/state/FastSingleton.h"

struct GameConfig;

// Puts nextbots into the level: a first batch before the first frame, then one every
// timeSpawnNextBot seconds of scaled time until an attempt is refused at maxNextBot. Each spawn is
// a NextBotTemplate copy at a random spawn point, registered with MapObjectManager.
class BotManager : public FastSingleton<BotManager> {
public:
    // Spawn attempts made; after the first batch it is numNextBotAtStart - 1.
    int currBotIndex = 0;
    // Seconds since the last attempt.
    float timeCounter = 0.0f;
    // The difficulty's record; the selected one of GlobalGameManager when left null.
    const GameConfig* config = nullptr;
    // Set once an attempt is refused: the timed spawning is over for the level.
    bool spawnedAllBot = false;
    // Must not be empty; position and rotation of each are used.
    std::vector<engine::Ref<engine::SceneObject>> spawnPointTransforms;

    void Start() override;
    void Update() override;

    // One attempt; restarts the interval whether it spawns or is refused.
    void SpawnBot(bool randomBot = false, bool ignoreMax = false);
    // The debug panel's five extra random nextbots, beyond the maximum.
    void Spawn5Bot();
};
