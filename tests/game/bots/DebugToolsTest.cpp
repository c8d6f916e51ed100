// The testing aids shipped in the levels: the cheat panel on a real level, the two log-only components.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/TouchButton.h"
#include "engine/ui/UIRect.h"
#include "game/bots/BotManager.h"
#include "game/bots/CheatButton.h"
#include "game/bots/MapObjectManager.h"
#include "game/bots/TestInputSystem.h"
#include "game/bots/TimeScaleDebug.h"
#include "game/level/LevelLibrary.h"
#include "game/level/WorldSystems.h"
#include "game/scenes/GameScenes.h"
#include "game/state/GameData.h"
#include "game/state/TuningAssets.h"
#include "support/TestWorld.h"
#include "support/UITestWorld.h"

using namespace engine;

namespace {

// A name that is not found gives (-1, -1) instead of a null dereference. An object that is found
// must carry a UIRect.
glm::vec2 CentreOf(const char* name) {
    SceneObject* o = FindObject(name);
    return o ? o->GetComponent<UIRect>()->ScreenRect().center() : glm::vec2(-1.0f);
}

} // namespace

// Runs the real OldSchool scene with scripted touches, so the buttons are reached through their
// place on the screen and not by calling their handlers.
TEST(DebugTools, TheCheatPanelOpensAtOnceAndAddsNextbotsOnALevel) {
    Log::MuteStderr(true);
    GameData::ResetSelections();
    auto assets = TuningAssets::Load(std::filesystem::path(FACECHASE_ASSETS_DIR) / "tuning");
    ASSERT_TRUE(assets) << assets.error();
    // Hands over a plain pointer; the local result keeps ownership and must outlive the engine
    // block below.
    TuningAssets::SetShared(assets.value().get());
    LevelLibrary::Configure(std::filesystem::path(FACECHASE_ASSETS_DIR) / "levels");
    {
        // The block destroys the engine and its systems before the shared tuning is cleared at the
        // end.
        Engine engine;
        WorldSystems systems(engine);
        engine.scenes().SetBuildList(GameBuildList());
        ASSERT_TRUE(engine.LoadSceneNow("OldSchool"));
        ScriptedInput hand(systems.input());
        auto frames = [&](int n) {
            for (int i = 0; i < n; ++i) {
                engine.Frame(TestWorld::FRAME);
            }
        };
        frames(2);
        auto* button = FindObjectOfType<CheatButton>();
        ASSERT_NE(button, nullptr);
        SceneObject* panel = button->cheatPanel.get();
        ASSERT_NE(panel, nullptr);
        EXPECT_FALSE(panel->activeSelf());

        // The finger stays down across the next frame, so the panel must open before any release.
        const int finger = hand.Press(CentreOf("Cheat Button"));
        frames(1);
        EXPECT_TRUE(panel->activeSelf()) << "opens on touch down, with no hold or release";
        hand.Release(finger);
        frames(2);

        // Taken as a base because the level may already have nextbots of its own; the checks then
        // expect 5 and 10 more.
        const int before = MapObjectManager::instance->NumBot();
        for (int k = 1; k <= 2; ++k) { // five-spawns repeat without limit
            hand.Tap(CentreOf("Add 5 Bots"));
            frames(2);
            EXPECT_EQ(MapObjectManager::instance->NumBot(), before + 5 * k);
        }
        hand.Tap(CentreOf("Close"));
        frames(2);
        EXPECT_FALSE(panel->activeSelf());
        // Unloads the scenes while the engine and its systems are still alive.
        engine.UnloadAll();
    }
    TuningAssets::SetShared(nullptr);
    Log::MuteStderr(false);
}

// Both components only write to the log, so the captured messages are the whole result.
TEST(DebugTools, LogOnlyComponentsWriteTheTimeScaleAndTheTransformPresses) {
    UITestWorld world;
    LogCapture log;
    SceneObject& canvas = world.Canvas();
    world.Add<TouchButton>(canvas, {{0, 0}, {100, 100}}, "button").buttonName = "Transform";
    SceneObject& o = CreateObject("debug");
    o.AddComponent<TimeScaleDebug>();
    o.AddComponent<TestInputSystem>();
    Time::SetTimeScale(0.5f);
    world.Frames(1);
    EXPECT_TRUE(log.Contains("Time scale: 0.5"));
    // Shows that the name is absent before the tap, so finding it later proves that the tap caused
    // it.
    EXPECT_FALSE(log.Contains("Transform"));
    world.hand.Tap({50, 50});
    world.Frames(1);
    EXPECT_TRUE(log.Contains("Transform"));
    // The time scale is global and would slow later tests if left at 0.5.
    Time::SetTimeScale(1.0f);
}
