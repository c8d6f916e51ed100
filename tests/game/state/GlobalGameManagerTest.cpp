/*
 * Checks that the global manager hands out the tuning record for the chosen difficulty, survives
 * level loads as a single instance, and swaps the canvases. The fixture loads the tuning files and
 * owns the records, while managers, player and bots refer to them by pointer. Tests that load real
 * levels first share those assets, then build a world from the game's scene list and step frames
 * so that the loaded objects start.
 */
#include <gtest/gtest.h>

#include "game/bots/BotManager.h"
#include "game/bots/TimeManager.h"
#include "game/level/LevelLibrary.h"
#include "game/level/WorldSystems.h"
#include "game/player/SC_FPSController.h"
#include "game/scenes/GameScenes.h"
#include "game/state/GameConfig.h"
#include "game/state/GameData.h"
#include "game/state/GlobalGameManager.h"
#include "game/state/TuningAssets.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

// A failed fatal check in SetUp skips the test body, so the tests can use assets without checking
// it. The difficulty is static, which is why the selections are reset on both sides.
class GlobalGameManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameData::ResetSelections();
        auto loaded = TuningAssets::Load(std::filesystem::path(FACECHASE_ASSETS_DIR) / "tuning");
        ASSERT_TRUE(loaded) << loaded.error();
        assets = std::move(loaded.value());
    }
    void TearDown() override { GameData::ResetSelections(); }

    std::unique_ptr<TuningAssets> assets;
};

} // namespace

TEST_F(GlobalGameManagerTest, GetConfigFollowsTheDifficultyAndFallsBackToNormal) {
    TestWorld world;
    AddGlobalGameManager(assets.get());
    GlobalGameManager* manager = GlobalGameManager::instance.get();
    ASSERT_NE(manager, nullptr);
    // 3 and -1 lie outside the enum's three values and must give the NORMAL record.
    const struct {
        int difficult;
        GameDifficult expected;
    } cases[] = {{0, GameDifficult::EASY}, {1, GameDifficult::NORMAL}, {2, GameDifficult::HARD},
                 {3, GameDifficult::NORMAL}, {-1, GameDifficult::NORMAL}};
    for (const auto& c : cases) {
        GameData::difficult = static_cast<GameDifficult>(c.difficult);
        // Compares addresses: the manager must return the loaded record itself, not an equal copy.
        EXPECT_EQ(manager->GetConfig(), &assets->gameConfig(c.expected)) << "difficult " << c.difficult;
    }
}

TEST_F(GlobalGameManagerTest, FirstManagerIsKeptAcrossLoadsAndLaterCopiesGoWithTheirScene) {
    TuningAssets::SetShared(assets.get());
    TestWorld world(GameBuildList());
    Ref<GlobalGameManager> first = GlobalGameManager::instance;
    ASSERT_TRUE(first);
    for (const char* level : {"Map3", "BackDoor", "OldSchool"}) {
        world.engine.scenes().LoadSceneAsync(level);
        // The load is only requested above; this frame carries it out.
        world.Frame();
        EXPECT_EQ(GlobalGameManager::instance, first) << level;
    }
    int managerObjects = 0;
    // Each match adds 1. If the copies from all three levels stayed alive beside the first
    // manager, the count would be 4.
    world.engine.ForEachObject([&](SceneObject& o) { managerObjects += o.name == "GlobalGameManager"; });
    EXPECT_EQ(managerObjects, 2) << "the kept one and the current level's copy, no pile-up";
    TuningAssets::SetShared(nullptr);
}

// The player sets the round's difficulty in its first start step; every other reader of the record
// starts after it, so the first round (with the difficulty the app started with, or the menu's)
// and a retry play the same record throughout.
TEST_F(GlobalGameManagerTest, EveryReaderOfARoundTakesTheSameRecordInTheFirstRoundAndOnARetry) {
    TuningAssets::SetShared(assets.get());
    LevelLibrary::Configure(std::filesystem::path(FACECHASE_ASSETS_DIR) / "levels");
    TestWorld world(GameBuildList());
    WorldSystems systems(world.engine);
    const GameConfig* normal = &assets->gameConfig(GameDifficult::NORMAL);
    for (const char* level : {"Map3", "BackDoor", "OldSchool"}) {
        // NORMAL is left out on purpose: a reader that took its record before the player set the
        // difficulty would then get the right one by luck.
        for (const GameDifficult before : {GameDifficult::EASY, GameDifficult::HARD}) {
            // Set once for both rounds, so the retry starts with whatever difficulty the first
            // round left behind.
            GameData::difficult = before;
            for (const char* round : {"first round", "retry"}) {
                ASSERT_TRUE(world.engine.LoadSceneNow(level));
                world.Frame();
                const std::string where =
                    std::string(level) + ", " + round + " after difficulty " + std::to_string(static_cast<int>(before));
                // Fatal, because the lines below dereference all three instances.
                ASSERT_TRUE(SC_FPSController::instance && TimeManager::instance && BotManager::instance) << where;
                // Pointer equality again, so all three share one record whichever difficulty was
                // set before the load.
                EXPECT_EQ(SC_FPSController::instance->gameConfig, normal) << where;
                EXPECT_EQ(TimeManager::instance->gameConfig, normal) << where;
                EXPECT_EQ(BotManager::instance->config, normal) << where;
            }
        }
    }
    // Unloads the scenes while the assets are still shared, so their objects are gone before the
    // pointer is cleared.
    world.engine.UnloadAll();
    TuningAssets::SetShared(nullptr);
}

TEST_F(GlobalGameManagerTest, EnableMainCanvasSwapsTheCanvases) {
    TestWorld world;
    auto& manager = CreateObject("m").AddComponent<GlobalGameManager>();
    SceneObject& main = CreateObject("main");
    SceneObject& loading = CreateObject("loading");
    // Starts switched off, so finding it active afterwards proves that the call turned it on.
    main.SetActive(false);
    manager.mainCanvas = main;
    manager.loadingCanvas = loading;
    manager.EnableMainCanvas();
    EXPECT_TRUE(main.activeSelf());
    EXPECT_FALSE(loading.activeSelf());
}
