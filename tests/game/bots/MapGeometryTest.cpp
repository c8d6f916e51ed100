/*
 * Checks the geometry and timing that steer a nextbot's patrol: clamping to the map rectangle,
 * replacement points for special areas, the interception clock and the length of the close search
 * after a lost chase. Small hand-built maps pin the exact rules first; the shipped tuning and
 * levels are then held to them. Several cases write static game selections or shared records, and
 * reset them before they end.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <vector>

#include "engine/nav/NavAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/bots/TimeManager.h"
#include "game/level/LevelLibrary.h"
#include "game/level/MapConfig.h"
#include "game/level/SpecialArea.h"
#include "game/state/GameConfig.h"
#include "game/state/GameData.h"
#include "game/state/GameDifficult.h"
#include "support/BotWorld.h"
#include "support/LevelFixture.h"
#include "support/ShippedTuning.h"

using namespace engine;

namespace {

// Builds a box-shaped area around center whose points are to be replaced by the replace position,
// held by a child marker object. The box's full extent is size, so a size of 4 reaches 2 units to
// each side.
SpecialArea& Area(glm::vec3 center, glm::vec3 size, glm::vec3 replace) {
    ObjectBatch batch;
    SceneObject& o = CreateObject("area");
    o.transform().SetPosition(center);
    o.AddComponent<BoxCollider>().size = size;
    auto& area = o.AddComponent<SpecialArea>();
    SceneObject& marker = CreateObject("replace", &o.transform());
    marker.transform().SetPosition(replace);
    area.ReplacePointTransform = marker;
    return area;
}

class MapGeometry : public ::testing::Test {
protected:
    void SetUp() override {
        // Added before any area is created, so the system is present when their box colliders
        // appear.
        world.engine.AddSystem(physics);
        SceneObject& o = CreateObject("map");
        map = &o.AddComponent<MapConfig>();
        // The two corners span x from -20 to 20 and z from -10 to 10; their height plays no part
        // in the clamping.
        SceneObject& low = CreateObject("bl");
        low.transform().SetPosition({-20, 0, -10});
        SceneObject& high = CreateObject("tr");
        high.transform().SetPosition({20, 0, 10});
        map->bottomLeft = low;
        map->topRight = high;
    }

    TestWorld world;
    PhysicsWorld physics; // the area boxes live in it
    MapConfig* map = nullptr;
};

} // namespace

// Only x and z are limited: (25, 1, 0) becomes (20, 1, 0), and a point exactly on the corner stays
// where it is.
TEST_F(MapGeometry, PointsAreClampedIntoTheRectangleKeepingTheirHeight) {
    const struct {
        glm::vec3 in, out;
    } cases[] = {
        {{0, 3, 0}, {0, 3, 0}},           {{25, 1, 0}, {20, 1, 0}},   {{-30, 0, -40}, {-20, 0, -10}},
        {{5, -2, 11}, {5, -2, 10}},       {{20, 0, 10}, {20, 0, 10}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(map->ClampPositionInsideMap(c.in), c.out);
    }
}

TEST_F(MapGeometry, TheFirstListedAreaHoldingAPointGivesItsReplacementUnchanged) {
    // The boxes overlap: the first covers x from -2 to 2 and the second from -1 to 3. So x = 0.5
    // lies in both and x = 2.5 only in the second.
    SpecialArea& first = Area({0, 1, 0}, {4, 2, 4}, {10, 0, 0});
    SpecialArea& second = Area({1, 1, 0}, {4, 2, 4}, {-10, 0, 0});
    map->SpecialAreas = {first, second};
    world.Frame();
    EXPECT_EQ(map->GetFinalPointInMap({0.5f, 1, 0}), glm::vec3(10, 0, 0)) << "in both: the first listed wins";
    EXPECT_EQ(map->GetFinalPointInMap({2.5f, 1, 0}), glm::vec3(-10, 0, 0)) << "only in the second";
    EXPECT_EQ(map->GetFinalPointInMap({8, 0, 8}), glm::vec3(8, 0, 8)) << "in none";
    // With no areas listed, a point that was replaced before now comes back as it went in.
    map->SpecialAreas.clear();
    EXPECT_EQ(map->GetFinalPointInMap({0.5f, 1, 0}), glm::vec3(0.5f, 1, 0));
}

// The threshold is 2 s and the checks come after 1 s and 2.5 s. Past the threshold the counter
// stops and the moment lasts until ResetCounter, while the play time goes on to 3.5 s.
TEST(TimeManager, CountsToTheThresholdThenWaitsForAReset) {
    TestWorld world;
    GameConfig config;
    config.timeBotTryToReachPlayer = 2.0f;
    auto& clock = CreateObject("clock").AddComponent<TimeManager>();
    clock.gameConfig = &config;
    world.Step(1.0f);
    EXPECT_FALSE(clock.AtMomentBotReachPlayer());
    world.Step(1.5f);
    EXPECT_FALSE(clock.isCounting);
    EXPECT_TRUE(clock.AtMomentBotReachPlayer());
    // Kept for an exact comparison: a single further frame of counting would change it.
    const float stopped = clock.counter;
    world.Step(1.0f);
    EXPECT_EQ(clock.counter, stopped) << "frozen where it stopped";
    EXPECT_NEAR(clock.playTime, 3.5f, 0.05f) << "the play time never stops";

    LogCapture log;
    clock.ResetCounter();
    EXPECT_EQ(log.Count(LogLevel::Info, "Reset counter"), 1);
    EXPECT_FALSE(clock.AtMomentBotReachPlayer());
    EXPECT_TRUE(clock.isCounting);
}

TEST(TimeManager, HalvedRadiusLastsByModePlayTimeAndCoins) {
    TestWorld world;
    auto& clock = CreateObject("clock").AddComponent<TimeManager>();
    GameConfig config;
    clock.gameConfig = &config;
    // Survival rows follow 12 minus playTime / timeCoef: 60 s with a coefficient of 10 gives 6,
    // and 20 s with 1 gives -8, so the result is not held at zero. Coin rows follow 7 minus the
    // whole part of coins / coinCoef: with 5, nine coins give 6 and ten give 5; play time does not
    // matter. A zero coefficient gives 0 in survival and 7 in coin mode.
    const struct {
        GameMode mode;
        int timeCoef, coinCoef, coins;
        float playTime, expected;
    } cases[] = {
        {GameMode::SURVIVAL, 1, 0, 0, 0.0f, 12.0f},  {GameMode::SURVIVAL, 1, 0, 0, 12.0f, 0.0f},
        {GameMode::SURVIVAL, 1, 0, 0, 20.0f, -8.0f}, {GameMode::SURVIVAL, 10, 0, 0, 60.0f, 6.0f},
        {GameMode::SURVIVAL, 0, 0, 0, 0.0f, 0.0f},   {GameMode::COIN, 1, 0, 9, 30.0f, 7.0f},
        {GameMode::COIN, 1, 5, 0, 30.0f, 7.0f},      {GameMode::COIN, 1, 5, 9, 0.0f, 6.0f},
        {GameMode::COIN, 1, 5, 10, 0.0f, 5.0f},
    };
    for (const auto& c : cases) {
        GameData::GameMode = c.mode;
        GameData::NumCoinCollected = c.coins;
        config.TimeCoef = c.timeCoef;
        config.CoinCoef = c.coinCoef;
        clock.playTime = c.playTime;
        EXPECT_FLOAT_EQ(clock.GetTimeDecreasePaetronRadius(), c.expected)
            << "mode " << static_cast<int>(c.mode) << " timeCoef " << c.timeCoef << " coins " << c.coins;
    }
    // The mode and coin count are static, so they would carry over into later tests.
    GameData::ResetSelections();
}

// After a lost chase a nextbot searches close by for a while, shorter as the round goes on; with the
// shipped records that search still counts at the end of a three-minute round and until the tenth coin.
TEST(TimeManager, WithTheShippedRecordsTheCloseSearchLastsThroughARound) {
    engine::SettingsStore store;
    std::unique_ptr<TuningAssets> tuning;
    ASSERT_EQ(InstallShippedTuning(store, tuning), "");
    TestWorld world;
    auto& clock = CreateObject("clock").AddComponent<TimeManager>();
    for (const GameDifficult difficult : {GameDifficult::EASY, GameDifficult::NORMAL, GameDifficult::HARD}) {
        clock.gameConfig = &tuning->gameConfig(difficult);
        GameData::GameMode = GameMode::SURVIVAL;
        // Larger than any search time here, so the first comparison passes; after that each value
        // must be strictly below the one before it.
        float previous = 1e9f;
        for (const float playTime : {0.0f, 60.0f, 120.0f, 180.0f}) {
            clock.playTime = playTime;
            const float search = clock.GetTimeDecreasePaetronRadius();
            EXPECT_GE(search, 3.0f) << clock.gameConfig->id << " after " << playTime << " s";
            EXPECT_LT(search, previous) << clock.gameConfig->id << " after " << playTime << " s";
            previous = search;
        }
        GameData::GameMode = GameMode::COIN;
        // Stops at nine coins, the last count before the tenth.
        for (int coins = 0; coins < 10; ++coins) {
            GameData::NumCoinCollected = coins;
            EXPECT_GE(clock.GetTimeDecreasePaetronRadius(), 3.0f) << clock.gameConfig->id << " with " << coins;
        }
    }
    GameData::ResetSelections();
    // The shared pointers are cleared while the local records they may refer to are still alive.
    TuningAssets::SetShared(nullptr);
    engine::SettingsStore::SetShared(nullptr);
}

TEST(MapConfig, EachShippedLevelCarriesItsRectangleAreasAndFloors) {
    LevelLibrary::Configure(std::filesystem::path(FACECHASE_ASSETS_DIR) / "levels");
    for (const char* name : {"Map3", "BackDoor", "OldSchool"}) {
        // Copies the library's record, so the level world works on data of its own.
        auto data = std::make_shared<LevelData>(*LevelLibrary::Get(name).value());
        LevelWorld level(data);
        ASSERT_TRUE(level.ok) << level.error;
        const MapConfig* map = MapConfig::instance.get();
        ASSERT_NE(map, nullptr) << name;
        // Far beyond the right side and the lower z side at once, so the result combines x from
        // one corner with z from the other.
        EXPECT_EQ(map->ClampPositionInsideMap({1e4f, 0, -1e4f}), glm::vec3(data->topRight.x, 0, data->bottomLeft.z));
        ASSERT_EQ(map->SpecialAreas.size(), data->specialAreas.size()) << name;
        for (std::size_t i = 0; i < data->specialAreas.size(); ++i) {
            // The centre of an area must give that area's own point. As the first listed area
            // wins, this also fails if an earlier area covers a later one's centre.
            const glm::vec3 replaced = map->GetFinalPointInMap(data->specialAreas[i].center);
            EXPECT_LT(glm::distance(replaced, data->specialAreas[i].replacePoint), 1e-4f) << name << " area " << i;
        }
        EXPECT_EQ(map->inMultipleFloorMap, data->inMultipleFloorMap);
        EXPECT_EQ(map->secondFloorY, data->secondFloorY);
    }
}

// Picks many patrol destinations from one ground-floor bot and, among those lying over an upper
// slab in plan, measures the share that ends on the upper floor.
TEST(MapConfig, OnTheTwoFloorLevelHalfThePatrolPointsOverTheUpperFloorAreTakenThere) {
    LevelLibrary::Configure(std::filesystem::path(FACECHASE_ASSETS_DIR) / "levels");
    BotWorld w(std::make_shared<LevelData>(*LevelLibrary::Get("OldSchool").value()));
    ASSERT_TRUE(w.error.empty()) << w.error;
    const MapConfig* map = MapConfig::instance.get();
    ASSERT_TRUE(map && map->inMultipleFloorMap);
    // The upper floor's slabs, shrunk a little so points near their edges do not count.
    std::vector<std::pair<glm::vec2, glm::vec2>> slabs;
    for (const LevelData::Box& b : w.level.data->boxes) {
        // A slab of the upper floor is a box whose top face is within 0.1 of secondFloorY and
        // whose plan area exceeds 50. A 10 by 8 box qualifies with 80, and the one-unit shrink
        // leaves 8 by 6 of it.
        if (std::abs(b.center.y + b.size.y * 0.5f - map->secondFloorY) < 0.1f && b.size.x * b.size.z > 50.0f) {
            slabs.emplace_back(glm::vec2(b.center.x - b.size.x * 0.5f + 1, b.center.z - b.size.z * 0.5f + 1),
                               glm::vec2(b.center.x + b.size.x * 0.5f - 1, b.center.z + b.size.z * 0.5f - 1));
        }
    }
    ASSERT_FALSE(slabs.empty());
    auto overSlab = [&](glm::vec3 p) {
        for (const auto& [lo, hi] : slabs) {
            // The pairs hold x and z in a vec2, so their y component is compared with the point's
            // z.
            if (p.x >= lo.x && p.x <= hi.x && p.z >= lo.y && p.z <= hi.y) {
                return true;
            }
        }
        return false;
    };
    // A ground-floor spawn under the upper floor.
    glm::vec3 start{0.0f};
    // When several spawn points qualify, the last one is used.
    for (const glm::vec3& p : w.level.data->botSpawnPoints) {
        if (p.y < 1.0f && overSlab(p)) {
            start = p;
        }
    }
    BaseBotController& bot = w.Spawn(start);
    w.Frames(1);
    int over = 0, upstairs = 0;
    for (int i = 0; i < 600; ++i) {
        bot.ChoosePaetronDestination();
        const glm::vec3 p = bot.agent->destination();
        if (overSlab(p)) {
            ++over;
            // Half a unit of slack below the floor height, so a destination slightly under it
            // still counts as upstairs.
            upstairs += p.y > map->secondFloorY - 0.5f ? 1 : 0;
        }
    }
    // A share taken from few samples would swing too far for the tolerance below, which accepts
    // 0.38 to 0.62.
    ASSERT_GT(over, 100);
    EXPECT_NEAR(static_cast<float>(upstairs) / static_cast<float>(over), 0.5f, 0.12f);
}
