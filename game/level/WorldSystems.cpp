/*
 * Installs the run's systems in the engine and takes them out again, with one instance reachable
 * through Current. Input, UI, physics and audio stay from constructor to destructor, while
 * navigation is swapped per level by SetNavMesh. The engine is held by reference and must outlive
 * this object.
 */
#include "game/level/WorldSystems.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Engine.h"
#include "game/state/GameDifficult.h"
#include "game/state/GameLayers.h"
#include "game/state/TuningAssets.h"

namespace {
WorldSystems* current = nullptr;
}

WorldSystems::WorldSystems(engine::Engine& engine, std::unique_ptr<engine::AudioBackend> audio)
    : _engine(engine), _audio(std::move(audio)) {
    assert(!current && "WorldSystems: only one at a time");
    current = this;
    _engine.AddSystem(_input);
    _engine.AddSystem(_ui);
    GameLayers::Configure(_physics);
    _engine.AddSystem(_physics);
    _engine.AddSystem(_audio);
}

WorldSystems::~WorldSystems() {
    // Colliders and agents leave their worlds as their objects go, so the objects go first.
    _engine.UnloadAll();
    // The systems leave in the reverse of the order they joined, navigation first. The current
    // pointer is cleared last, so Current still works while the scene objects are torn down.
    SetNavMesh(nullptr);
    _engine.RemoveSystem(_audio);
    _engine.RemoveSystem(_physics);
    _engine.RemoveSystem(_ui);
    _engine.RemoveSystem(_input);
    current = nullptr;
}

WorldSystems* WorldSystems::Current() { return current; }

int WorldSystems::CrowdCapacity() {
    int runners = 0;
    if (const TuningAssets* tuning = TuningAssets::Shared()) {
        for (GameDifficult d : ALL_DIFFICULTS) {
            const GameConfig& config = tuning->gameConfig(d);
            // Takes the largest count over the difficulties, not their sum, as one is played at a
            // time. With a peak of 60 nextbots and 5 allies, runners is 65 and the crowd holds at
            // least 130.
            runners = std::max({runners, config.numNextBotAtStart, config.maxNextBot});
        }
        runners += tuning->allyConfig().numAlly;
    }
    // Twice what the tuning may spawn leaves room for the debug panel's extra nextbots.
    return std::max(engine::NavWorld::DEFAULT_MAX_AGENTS, 2 * runners);
}

void WorldSystems::SetNavMesh(std::unique_ptr<engine::NavMesh> mesh) {
    // The navigation world was built on the old mesh, so it leaves the engine and is destroyed
    // before that mesh is replaced. A null mesh stops after this, leaving no navigation.
    if (_navWorld) {
        _engine.RemoveSystem(*_navWorld);
        _navWorld.reset();
    }
    _navMesh = std::move(mesh);
    if (_navMesh) {
        _navWorld = std::make_unique<engine::NavWorld>(*_navMesh, CrowdCapacity());
        _engine.AddSystem(*_navWorld);
    }
}
