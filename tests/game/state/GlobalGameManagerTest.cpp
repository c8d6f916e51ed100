#include <gtest/gtest.h>

#include "game/scenes/GameScenes.h"
#include "game/state/GameConfig.h"
#include "game/state/GameData.h"
#include "game/state/GlobalGameManager.h"
#include "game/state/TuningAssets.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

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
    const struct {
        int difficult;
        GameDifficult expected;
    } cases[] = {{0, GameDifficult::EASY}, {1, GameDifficult::NORMAL}, {2, GameDifficult::HARD},
                 {3, GameDifficult::NORMAL}, {-1, GameDifficult::NORMAL}};
    for (const auto& c : cases) {
        GameData::difficult = static_cast<GameDifficult>(c.difficult);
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
        world.Frame();
        EXPECT_EQ(GlobalGameManager::instance, first) << level;
    }
    int managerObjects = 0;
    world.engine.ForEachObject([&](SceneObject& o) { managerObjects += o.name == "GlobalGameManager"; });
    EXPECT_EQ(managerObjects, 2) << "the kept one and the current level's copy, no pile-up";
    TuningAssets::SetShared(nullptr);
}

TEST_F(GlobalGameManagerTest, EnableMainCanvasSwapsTheCanvases) {
    TestWorld world;
    auto& manager = CreateObject("m").AddComponent<GlobalGameManager>();
    SceneObject& main = CreateObject("main");
    SceneObject& loading = CreateObject("loading");
    main.SetActive(false);
    manager.mainCanvas = main;
    manager.loadingCanvas = loading;
    manager.EnableMainCanvas();
    EXPECT_TRUE(main.activeSelf());
    EXPECT_FALSE(loading.activeSelf());
}
