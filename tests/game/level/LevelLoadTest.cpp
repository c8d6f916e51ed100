/*
 * Loads the three shipped levels and a small two-room fixture, then checks that they build, can be
 * walked and keep a usable navigation cache. Level data comes from the library or the fixture,
 * goes into a LevelWorld or straight into LevelBuilder, and the resulting physics and navigation
 * are then driven frame by frame. The cache tests build repeatedly into one temporary directory
 * under one key, so what a build does depends on the file the build before it left there. The last
 * test goes through the engine's scene list to see how a thrown exception is reported.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <glm/geometric.hpp>

#include "engine/core/Log.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/CharacterMover.h"
#include "game/level/LevelLibrary.h"
#include "game/scenes/GameScenes.h"
#include "support/LevelFixture.h"
#include "support/TempDir.h"

using namespace engine;

namespace {

// Gives the caller its own copy of the level, so a test can hold or change it without touching the
// library's. A failed load records the library's error but does not stop the test; it returns
// null, so callers must assert on the result before using it.
std::shared_ptr<LevelData> Shipped(const char* name) {
    LevelLibrary::Configure(std::filesystem::path(FACECHASE_ASSETS_DIR) / "levels");
    auto level = LevelLibrary::Get(name);
    EXPECT_TRUE(level) << level.error();
    return level ? std::make_shared<LevelData>(*level.value()) : nullptr;
}

} // namespace

TEST(Levels, EachShippedLevelLoadsCleanlyWithItsMarkersOnTheMesh) {
    // Doors and special areas are not required of each level. These count the levels that have
    // some, and one level out of the three is enough to satisfy the checks after the loop.
    int withDoors = 0;
    int withSpecialAreas = 0;
    for (const char* name : {"Map3", "BackDoor", "OldSchool"}) {
        // The capture has to exist before the level is read, otherwise messages from loading would
        // be missed by the counts below.
        LogCapture log;
        auto data = Shipped(name);
        ASSERT_TRUE(data);
        LevelWorld level(data);
        ASSERT_TRUE(level.ok) << level.error;
        // A second of simulation lets problems that show up only once the level is running reach
        // the log before it is counted.
        level.world.Step(1.0f);
        EXPECT_EQ(log.Count(LogLevel::Error), 0) << name;
        EXPECT_EQ(log.Count(LogLevel::Warning), 0) << name;
        EXPECT_GE(data->botSpawnPoints.size(), 8u) << name;
        EXPECT_GE(data->coinSpawnPoints.size(), 15u) << name;
        EXPECT_FALSE(FindObjectsWithTag("Wall").empty()) << name;
        withDoors += !data->doors.empty();
        withSpecialAreas += !data->specialAreas.empty();
    }
    EXPECT_GE(withDoors, 1);
    EXPECT_GE(withSpecialAreas, 1);
}

TEST(Levels, TheMoverClimbsTheOldSchoolStairsToTheSecondFloor) {
    auto data = Shipped("OldSchool");
    ASSERT_TRUE(data && data->inMultipleFloorMap);
    ASSERT_FALSE(data->ramps.empty());
    LevelWorld level(data);
    ASSERT_TRUE(level.ok) << level.error;
    const LevelData::Ramp& stairs = data->ramps.front();
    // The height difference is dropped so the push is purely horizontal and the climb must come
    // from the mover itself. The stairs need some horizontal run, since normalizing a zero vector
    // gives no usable direction.
    const glm::vec3 along = glm::normalize(glm::vec3(stairs.to.x - stairs.from.x, 0, stairs.to.z - stairs.from.z));

    SceneObject& player = CreateObject("player");
    // Starts 1.5 units before the foot of the stairs and slightly above the floor, so the mover
    // has to walk onto the first step rather than begin on it.
    player.transform().SetPosition(stairs.from - along * 1.5f + glm::vec3(0, 0.05f, 0));
    auto& mover = player.AddComponent<CharacterMover>();
    level.world.Frame();
    float fall = 0.0f;
    for (int frame = 0; frame < 600; ++frame) {
        // Falling speed builds up while airborne and drops to zero on the ground. The extra 1 unit
        // per second in the move below keeps pressing the mover down even when the fall is zero,
        // so ground contact is tested on each move.
        fall = mover.isGrounded() ? 0.0f : fall + 9.8f * TestWorld::FRAME;
        mover.Move(along * (4.0f * TestWorld::FRAME) + glm::vec3(0, -(fall + 1.0f) * TestWorld::FRAME, 0));
        level.world.Frame();
        // Progress is measured along the stairs from their top, so the walk ends 1.5 units onto
        // the upper floor. If the mover gets stuck, the 600 frame limit ends the loop and the
        // height check fails.
        if (glm::dot(player.transform().position() - stairs.to, along) > 1.5f) {
            break;
        }
    }
    EXPECT_NEAR(player.transform().position().y, data->secondFloorY, 0.15f);
    EXPECT_TRUE(mover.isGrounded());
}

TEST(Levels, AnAgentCrossesMap3AndItsRemainingDistanceFallsToNearZero) {
    auto data = Shipped("Map3");
    ASSERT_TRUE(data);
    LevelWorld level(data);
    ASSERT_TRUE(level.ok) << level.error;
    // Searches for the coin farthest from the start in a straight line, which makes for a long
    // route. The list must not be empty, because its first entry seeds the search.
    glm::vec3 far = data->coinSpawnPoints.front();
    for (const glm::vec3& p : data->coinSpawnPoints) {
        if (glm::distance(p, data->playerStart) > glm::distance(far, data->playerStart)) {
            far = p;
        }
    }
    SceneObject& runner = CreateObject("runner");
    runner.transform().SetPosition(data->playerStart);
    auto& agent = runner.AddComponent<NavAgent>();
    agent.speed = 8.0f;
    level.world.Frame();
    ASSERT_TRUE(agent.SetDestination(far));
    level.world.Frame();
    const float start = agent.remainingDistance();
    // A walked path cannot be shorter than the straight line between its ends; the half unit
    // leaves room for small shifts of either end.
    EXPECT_GE(start, glm::distance(data->playerStart, far) - 0.5f);
    // Time is derived from the path: 40 units at speed 8 would give 5 seconds plus 10 spare for
    // starting, turning and slowing down.
    level.world.Step(start / agent.speed + 10.0f);
    EXPECT_LT(agent.remainingDistance(), 0.5f);
    EXPECT_LT(glm::distance(runner.transform().position(), far), 1.0f);
}

// Refusal happens for a single bad marker. The message has to carry the file, the list, the index
// and the position, so a level author can find the entry, and no navigation is left behind in the
// systems.
TEST(Levels, AMarkerOffTheMeshOrAnUnbuildableLevelIsRefused) {
    auto data = TwoRoomsWithADoor();
    data->coinSpawnPoints[4] = {0, 0, 40}; // outside the walls
    LevelWorld level(data);
    EXPECT_FALSE(level.ok);
    EXPECT_EQ(level.error, "TwoRooms.json: coinSpawnPoints[4] (0, 0, 40) is not on the walkable navigation mesh");
    EXPECT_EQ(level.systems.nav(), nullptr);
}

TEST(Levels, TheNavigationMeshIsCachedByFileAndRebuiltWhenTheCacheIsBroken) {
    TempDir dir;
    auto data = TwoRoomsWithADoor();
    TestWorld world;
    WorldSystems systems(world.engine);
    // The directory is new, so this build has no cache to read and must generate the mesh and
    // store it under the key.
    auto first = LevelBuilder::Build(data, systems, "TwoRooms.json", dir.path(), "key");
    ASSERT_TRUE(first) << first.error();
    EXPECT_FALSE(first.value().navFromCache);
    auto second = LevelBuilder::Build(data, systems, "TwoRooms.json", dir.path(), "key");
    ASSERT_TRUE(second && second.value().navFromCache);
    EXPECT_EQ(second.value().navPolygons, first.value().navPolygons);

    // The temporary stream closes at the end of this statement, so the damaged bytes are on disk
    // before the next build opens the file.
    std::ofstream(dir.path() / "key.navmesh", std::ios::trunc) << "rubbish";
    LogCapture log;
    auto third = LevelBuilder::Build(data, systems, "TwoRooms.json", dir.path(), "key");
    ASSERT_TRUE(third);
    EXPECT_FALSE(third.value().navFromCache);
    EXPECT_EQ(log.Count(LogLevel::Warning, "rebuilding"), 1);
}

TEST(Levels, ACachedMeshThatDoesNotFitTheLevelIsRebuiltAndTheWarningNamesTheCache) {
    // Makes a fresh two-room level per case and applies one edit, so the cases do not affect each
    // other.
    auto other = [](auto edit) {
        auto data = TwoRoomsWithADoor();
        edit(*data);
        return data;
    };
    // The reason is a piece of text that must occur in the warning, which shows that the cache was
    // rejected for the intended mismatch and not for another one.
    const struct {
        const char* name;
        std::shared_ptr<LevelData> level;
        const char* reason;
    } cases[] = {
        {"another agent", other([](LevelData& l) { l.agent.radius = 0.4f; }), "another agent"},
        {"no door", other([](LevelData& l) { l.doors.clear(); }), "door volumes"},
        // A room the cached mesh never covered, with a coin in it.
        {"a marker off the cached mesh", other([](LevelData& l) {
             l.boxes.push_back({"annex", {30, -0.25f, 0}, {20, 0.5f, 20}, glm::vec3(0.5f), "Untagged", "", 0.0f});
             l.boxes.push_back({"gap", {20, 1.5f, 0}, {0.5f, 3, 0.5f}, glm::vec3(0.5f), "Wall", "", 0.0f});
             l.coinSpawnPoints[9] = {30, 0, 0};
         }),
         "coinSpawnPoints[9]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        TestWorld world;
        WorldSystems systems(world.engine);
        // The unedited level fills the cache first. Building the edited level under the same key
        // then makes it meet a readable mesh that belongs to a different level.
        ASSERT_TRUE(LevelBuilder::Build(TwoRoomsWithADoor(), systems, "TwoRooms.json", dir.path(), "key"));
        LogCapture log;
        auto built = LevelBuilder::Build(c.level, systems, "TwoRooms.json", dir.path(), "key");
        ASSERT_TRUE(built) << built.error();
        EXPECT_FALSE(built.value().navFromCache);
        const std::string cache = (dir.path() / "key.navmesh").string();
        ASSERT_EQ(log.Count(LogLevel::Warning, "Navigation cache " + cache + " is unusable"), 1);
        EXPECT_EQ(log.Count(LogLevel::Warning, c.reason), 1);
        EXPECT_EQ(log.Count(LogLevel::Error), 0);
        // Building the edited level once more reads the file back; if the rebuild had not
        // overwritten it, this would be rejected again.
        auto again = LevelBuilder::Build(c.level, systems, "TwoRooms.json", dir.path(), "key");
        ASSERT_TRUE(again);
        EXPECT_TRUE(again.value().navFromCache) << "the rebuilt mesh replaced the cache";
    }
}

TEST(Levels, ALevelSceneWhoseBuildThrowsKeepsTheFailureAsTheLevelsError) {
    TestWorld world;
    WorldSystems systems(world.engine);
    // The level scene's own guard around a build that throws half-way, after the level itself was built.
    world.engine.scenes().SetBuildList({{"Map3", [](engine::Scene&) {
                                             BuildLevelScene("Map3", [] {
                                                 // A failed assertion returns from this inner
                                                 // function before the throw, and the checks on the
                                                 // load result and error text below then fail as
                                                 // well.
                                                 ASSERT_TRUE(LevelLibrary::BuildScene("Map3"));
                                                 throw std::runtime_error("out of memory");
                                             });
                                         }}});
    EXPECT_FALSE(world.engine.LoadSceneNow("Map3"));
    EXPECT_EQ(LevelLibrary::lastError(), "Level 'Map3' could not be built: out of memory");
    EXPECT_EQ(engine::FindObject("Player Start"), nullptr) << "nothing of the scene stays";
}
