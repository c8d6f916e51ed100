#pragma once

#include <functional>
#include <glm/vec3.hpp>
#include <vector>

#include "engine/core/Ref.h"
#include "game/state/FastSingleton.h"
#include "game/state/IntVariable.h"

namespace engine {
class SceneObject;
}

class AllyController;

// Spawns the level's allies in a ring around its own position when the level starts, and keeps
// the two runner counters (alive and dead, the player included) that the HUD shows.
class AllyManager : public FastSingleton<AllyManager> {
public:
    // Builds one ally at a position; AllyTemplate's with the shared tuning when left empty.
    std::function<engine::SceneObject&(glm::vec3)> allyTemplate;
    float spawmRadius = 3.0f;
    int numAlly = 0;
    // Runners alive and dead; cells of the manager's own when left null.
    IntVariable* numAIAliveSO = nullptr;
    IntVariable* dieAISO = nullptr;
    // Put into the random spawn direction before it is normalised: 0 keeps the ring level.
    float posY = 0.0f;

    // The counters start at every runner alive, before anyone's first frame reads them.
    void Awake() override;
    void Start() override;

    void SpawnAllies();
    // A runner fell: alive - 1 (never below 0), dead + 1.
    void AIDie();
    // The player came back: alive + 1, dead - 1, never past the number of runners nor below 0.
    void AIRevive();

    // Runners in the level: the allies and the player.
    int Runners() const { return numAlly + 1; }
    // The spawned allies still alive.
    int AliveAllies() const;
    const std::vector<engine::Ref<AllyController>>& allies() const { return _allies; }

    // The unit direction of a spawn from a random draw with its y replaced by posY; a draw of no
    // length (possible with posY 0) points along +x.
    static glm::vec3 SpawnDirection(glm::vec3 draw, float posY);

private:
    void SetCounters(int alive, int dead);

    std::vector<engine::Ref<AllyController>> _allies;
    IntVariable _ownAlive;
    IntVariable _ownDead;
};
