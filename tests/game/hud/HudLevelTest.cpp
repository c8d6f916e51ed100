// The HUD as the level scenes build it.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/render/Material.h"
#include "engine/ui/Label.h"
#include "game/hud/NoiseFX.h"
#include "game/hud/ToggleButtonInputUI.h"
#include "game/level/LevelLibrary.h"
#include "game/level/WorldSystems.h"
#include "game/round/GameUIController.h"
#include "game/round/SpawnCoinController.h"
#include "game/scenes/GameScenes.h"
#include "support/ShippedTuning.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

// The parameter is the name of the scene to load, so every check below is run once for each level
// listed at the end.
class HudLevel : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        error = InstallShippedTuning(store, tuning);
        LevelLibrary::Configure(std::filesystem::path(FACECHASE_ASSETS_DIR) / "levels");
        world.engine.scenes().SetBuildList(GameBuildList());
    }
    // Scenes are unloaded first, while the shared tuning and settings are still in place. The
    // shared pointers are then cleared because the fixture's own objects die after this. Time
    // scale and menu selections are static and would otherwise reach the next test.
    void TearDown() override {
        world.engine.UnloadAll();
        Time::SetTimeScale(1.0f);
        TuningAssets::SetShared(nullptr);
        SettingsStore::SetShared(nullptr);
        GameData::ResetSelections();
    }

    std::string error;
    // The store and tuning are declared before the world, so they are destroyed after it.
    SettingsStore store;
    std::unique_ptr<TuningAssets> tuning;
    TestWorld world;
    WorldSystems systems{world.engine};
};

} // namespace

// The menu may have chosen EASY; the round plays the NORMAL record, so the stamina bar stays.
TEST_P(HudLevel, ACoinRoundChosenOnEasyShowsEveryBarTheCounterAndTheNoiseTheNextbotsReach) {
    // SetUp only records the error, so the test has to stop here before it loads a scene without
    // tuning.
    ASSERT_TRUE(error.empty()) << error;
    GameData::SelectGameMode(GameMode::COIN);
    GameData::SelectDifficult(GameDifficult::EASY);
    GameData::CompleteFirstTimeEnter(); // no tutorial over the HUD
    ASSERT_TRUE(world.engine.LoadSceneNow(GetParam()));
    world.Frames(3);

    SceneObject* stamina = FindObject("Stamina Bar");
    ASSERT_NE(stamina, nullptr);
    EXPECT_TRUE(stamina->activeInHierarchy());
    EXPECT_TRUE(FindObject("HP Bar") && FindObject("HP Bar")->activeInHierarchy());
    // Ten coins lie in the level, the same number the counter shows as its total.
    EXPECT_EQ(FindObjectsWithTag("Coin").size(), 10u);
    const SpawnCoinController* coins = SpawnCoinController::instance.get();
    ASSERT_NE(coins, nullptr);
    ASSERT_TRUE(coins->txtCoinCollect);
    EXPECT_EQ(coins->txtCoinCollect->text, "0/10");
    EXPECT_TRUE(coins->txtCoinCollect->sceneObject().activeInHierarchy());

    const GameUIController* ui = GameUIController::instance.get();
    ASSERT_NE(ui, nullptr);
    ASSERT_TRUE(ui->noiseFX);
    EXPECT_TRUE(ui->noiseFX->material && ui->noiseFX->material->shader() == "Noise")
        << "the nextbots' noise is the one drawn";
    // The round UI must hold the very object found by name, not a second bar that happens to look
    // the same.
    EXPECT_EQ(ui->staminaBar.get(), stamina);
    ASSERT_TRUE(ui->runButton);
    EXPECT_NE(ui->runButton->GetComponent<ToggleButtonInputUI>(), nullptr) << "the run button is the real one";
}

INSTANTIATE_TEST_SUITE_P(Levels, HudLevel, ::testing::Values("Map3", "BackDoor", "OldSchool"));
