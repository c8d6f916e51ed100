#pragma once

#include <memory>

#include "engine/audio/AudioSystem.h"
#include "engine/input/InputSystem.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavWorld.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/UISystem.h"

namespace engine {
class Engine;
}

// The frame systems of a run: input, then the UI that reads it, the collision world and audio
// for the whole run, and the navigation world of the current level. Owned outside the scenes, so
// nothing in a scene outlives the world it lives in.
class WorldSystems {
public:
    // Sound goes to `audio` (silent when null, as headless runs are).
    explicit WorldSystems(engine::Engine& engine, std::unique_ptr<engine::AudioBackend> audio = nullptr);
    ~WorldSystems();
    WorldSystems(const WorldSystems&) = delete;
    WorldSystems& operator=(const WorldSystems&) = delete;

    // Null while none is installed.
    static WorldSystems* Current();
    // Agents a level's crowd holds: the navigation world's default, or twice what the shared
    // tuning may put on the mesh at once (nextbots and allies) when that is more, as a horde is.
    static int CrowdCapacity();

    engine::InputSystem& input() { return _input; }
    engine::PhysicsWorld& physics() { return _physics; }
    // The current level's navigation; null in scenes without one.
    engine::NavWorld* nav() { return _navWorld.get(); }
    // Replaces the level's navigation; call between scenes (the old level's agents are gone).
    void SetNavMesh(std::unique_ptr<engine::NavMesh> mesh);

private:
    engine::Engine& _engine;
    engine::InputSystem _input;
    engine::UISystem _ui;
    engine::PhysicsWorld _physics;
    engine::AudioSystem _audio;
    std::unique_ptr<engine::NavMesh> _navMesh;
    std::unique_ptr<engine::NavWorld> _navWorld;
};
