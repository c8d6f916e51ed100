#pragma once

#include <memory>

#include "game/level/LevelBuilder.h"
#include "game/level/LevelData.h"
#include "game/level/WorldSystems.h"
#include "game/scenes/GameScenes.h"
#include "support/TestWorld.h"

// Two rooms split by a wall along z = 0 with a door in the middle opening and a plain gap near
// the east end, so a closed door leaves a longer way round.
inline std::shared_ptr<LevelData> TwoRoomsWithADoor() {
    auto level = std::make_shared<LevelData>();
    level->name = "TwoRooms";
    auto wall = [&](const char* name, glm::vec3 center, glm::vec3 size) {
        level->boxes.push_back({name, center, size, glm::vec3(0.8f), "Wall", "", 0.0f});
    };
    level->boxes.push_back({"floor", {0, -0.25f, 0}, {40, 0.5f, 30}, glm::vec3(0.5f), "Untagged", "", 0.0f});
    wall("north", {0, 1.5f, 15}, {40, 3, 0.5f});
    wall("south", {0, 1.5f, -15}, {40, 3, 0.5f});
    wall("west", {-20, 1.5f, 0}, {0.5f, 3, 30});
    wall("east", {20, 1.5f, 0}, {0.5f, 3, 30});
    // The dividing wall: door gap from x = -1.5 to 1.5, plain gap from x = 15 to 18.
    wall("divider west", {-10.75f, 1.5f, 0}, {18.5f, 3, 0.5f});
    wall("divider middle", {8.25f, 1.5f, 0}, {13.5f, 3, 0.5f});
    wall("divider east", {19, 1.5f, 0}, {2, 3, 0.5f});
    level->doors.push_back({{0, 0, 0}, 0.0f, 3.0f, 3.0f, 0.3f, 2.0f, 1.0f});
    level->playerStart = {0, 0, -8};
    for (int i = 0; i < 10; ++i) {
        level->coinSpawnPoints.push_back({-15.0f + 3.0f * static_cast<float>(i), 0, 8});
    }
    level->botSpawnPoints = {{-10, 0, 8}};
    level->allyManager = {-10, 0, -8};
    level->bottomLeft = {-20, 0, -15};
    level->topRight = {20, 0, 15};
    return level;
}

// A test world with the collision and navigation worlds, and a level built into it with the
// nextbots' managers, as a level scene builds it.
class LevelWorld {
public:
    explicit LevelWorld(std::shared_ptr<LevelData> level = TwoRoomsWithADoor()) : data(std::move(level)) {
        engine::ObjectBatch batch;
        auto built = LevelBuilder::Build(data, systems, data->name + ".json");
        ok = built.ok();
        error = ok ? std::string() : built.error();
        if (ok) {
            AddNextBotManagers(); // as a level scene does
        }
    }

    TestWorld world;
    WorldSystems systems{world.engine};
    std::shared_ptr<LevelData> data;
    bool ok = false;
    std::string error;
};
