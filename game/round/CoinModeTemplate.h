#pragma once

namespace engine {
class SceneObject;
}

struct LevelData;
class SpawnCoinController;

// The level's SpawnCoinController with a marker per coin spawn point, the coin template, and its
// two HUD groups on the player's "HUD" canvas (a canvas of its own when there is none): "Coin Info",
// a coin and the counter under the bars, and "Survival Info", the group the survival HUD goes in.
// Call inside an ObjectBatch, after the player.
class CoinModeTemplate {
public:
    static SpawnCoinController& Spawn(const LevelData& level);
};
