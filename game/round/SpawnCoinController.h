#pragma once

#include <functional>
#include <glm/vec3.hpp>
#include <vector>

#include "engine/core/Ref.h"
#include "game/state/FastSingleton.h"

namespace engine {
class Label;
class SceneObject;
} // namespace engine

class SC_FPSController;

// Coin mode: places the level's coins at distinct spawn points when the level starts, counts the
// ones the player picks up on the HUD ("3/10") and wins the round with the tenth. In Survival mode
// it only shows the survival panel instead of the coin counter.
//
// A level with fewer spawn points than coins gets one coin on each point and an error line: the
// round can then not be won by coins, but it starts and plays.
class SpawnCoinController : public FastSingleton<SpawnCoinController> {
public:
    static constexpr int MAX_COIN = 10;

    int numCoinCollected = 0;
    engine::Ref<SC_FPSController> player;
    std::vector<engine::Ref<engine::SceneObject>> listSpawnPoints;
    // Spawns one coin at a spawn point's position (the coin template).
    std::function<engine::SceneObject&(glm::vec3)> coinTemplate;
    engine::Ref<engine::Label> txtCoinCollect;
    engine::Ref<engine::SceneObject> coinInfoPanel;
    engine::Ref<engine::SceneObject> survivalInfoPanel;
    int numCoinAtStart = 10;
    int numCoinSpawned = 0;
    // Placed and not yet collected.
    std::vector<engine::Ref<engine::SceneObject>> listCoins;
    // The spawn points used so far.
    std::vector<int> indexs;

    bool IsCoinMode() const;

    void Start() override;
    // Places numCoinAtStart coins, each at a spawn point no other coin has; as many as there are
    // points when there are fewer.
    void SpawnCoinAtStart();
    // One coin picked up (the player has already hidden it): the counter, the coin sound, the win
    // on the tenth. A coin that is not one of ours, or counted already, is ignored.
    void CollectCoin(engine::SceneObject& coin);

private:
    void ShowCoinCount();
    void ShowWin();
    void PlayCoinSound();
};
