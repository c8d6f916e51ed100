/*
 * Follows the events that loading a level sends. The first test drives a bare MapEventLogger with
 * a hand-set GameData::mapId; the second loads the real scenes, which must set the map id
 * themselves, and adds a remote fetch whose values reach the players created after it. Both write
 * static game data, so they reset the selections at the end.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/level/LevelLibrary.h"
#include "game/level/WorldSystems.h"
#include "game/player/SC_FPSController.h"
#include "game/scenes/GameScenes.h"
#include "game/services/MapEventLogger.h"
#include "game/state/GameData.h"
#include "tests/support/ServiceWorld.h"
#include "tests/support/ShippedTuning.h"

using Strings = std::vector<std::string>;

TEST(MapEventLogger, AFirstLevelLoadSendsTheFirstTimeEventsAndLaterLoadsOnlyTheEveryTimeOnes) {
    const struct {
        int mapId;
        // What goes out on an empty store; later is what the same store lets through the second
        // time, when the first-time keys block. The ids -1 and 3 belong to no map and bring no map
        // events.
        Strings first;
        Strings later;
    } cases[] = {
        {0,
         {"first_gamescene_loaded", "home_screen_appear", "map_nextbot_school_loaded",
          "first_map_nextbot_school_loaded"},
         {"home_screen_appear", "map_nextbot_school_loaded"}},
        {1,
         {"first_gamescene_loaded", "home_screen_appear", "map_backdoor_loaded", "first_map_backdoor_loaded"},
         {"home_screen_appear", "map_backdoor_loaded"}},
        {2,
         {"first_gamescene_loaded", "home_screen_appear", "map_monster_school_loaded",
          "first_map_monster_school_loaded"},
         {"home_screen_appear", "map_monster_school_loaded"}},
        {-1, {"first_gamescene_loaded", "home_screen_appear"}, {"home_screen_appear"}},
        {3, {"first_gamescene_loaded", "home_screen_appear"}, {"home_screen_appear"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mapId);
        // A new ServiceWorld per case starts with an empty store, so the first-time events are due
        // again, while the two loggers within a case share one store.
        ServiceWorld s;
        KorvaneSDK::korvaneStatus = KorvaneStatus::Ready;
        // The id is in place before the logger exists, because the next frame chooses the map
        // events by it.
        GameData::mapId = c.mapId;
        engine::CreateObject("logger").AddComponent<MapEventLogger>();
        s.world.Frame();
        EXPECT_EQ(s.sent(), c.first);
        // This empties the record of sent events but not the stored keys, which is what makes the
        // second list shorter.
        s.fakes.analytics.Clear();
        engine::CreateObject("logger again").AddComponent<MapEventLogger>();
        s.world.Frame();
        EXPECT_EQ(s.sent(), c.later);
    }
    GameData::ResetSelections();
}

// The real level scenes, loaded one after the other as a player's retries and menu choices would.
// The remote values arrive during the first round, so the next round's player has them.
TEST(MapEventLogger, EveryLevelSceneReportsItsOwnMapAndTheNextRoundsPlayerHasTheRemoteValues) {
    engine::Log::MuteStderr(true);
    engine::SettingsStore store;
    std::unique_ptr<TuningAssets> tuning;
    // An empty text means success; otherwise the assertion prints the reason.
    ASSERT_EQ(InstallShippedTuning(store, tuning), "");
    LevelLibrary::Configure(std::filesystem::path(FACECHASE_ASSETS_DIR) / "levels");
    ServiceWorld::Reset();
    {
        // The engine, its systems and the fakes live in this inner scope, so they are gone before
        // the shared pointers are cleared and before store and tuning are destroyed.
        engine::Engine engine;
        WorldSystems systems(engine);
        engine::FakeServices fakes(engine);
        fakes.dependencyCheck.Reply(engine::DependencyStatus::Available);
        fakes.remoteConfig.AutoComplete(true, engine::FetchOutcome::Succeeded);
        fakes.remoteConfig.SetInfo({engine::LastFetchStatus::Success});
        // Both values differ from the defaults, 10 and 0.5, so a player shows which of the two it
        // was given.
        fakes.remoteConfig.SetFetched({{"timeDoubleSpeed", 13.0}, {"percentReviveHP", 0.75}});
        engine.scenes().SetBuildList(GameBuildList());
        const struct {
            const char* scene;
            const char* mapEvent;
            int mapId;
            // BackDoor is loaded first and still expects the default 10, since its player exists
            // before the fetched values arrive; the two later rounds expect 13. Reordering the
            // rows would break this.
            float timeDoubleSpeed;
        } levels[] = {{"BackDoor", "map_backdoor_loaded", 1, 10.0f},
                      {"Map3", "map_nextbot_school_loaded", 0, 13.0f},
                      {"OldSchool", "map_monster_school_loaded", 2, 13.0f}};
        for (const auto& level : levels) {
            SCOPED_TRACE(level.scene);
            GameData::mapId = 0; // as after a run started on another map
            fakes.analytics.Clear();
            ASSERT_TRUE(engine.LoadSceneNow(level.scene));
            for (int i = 0; i < 10; ++i) {
                engine.Frame(1.0f / 60.0f);
            }
            EXPECT_EQ(GameData::mapId, level.mapId);
            const Strings sent = fakes.analytics.names();
            EXPECT_NE(std::find(sent.begin(), sent.end(), level.mapEvent), sent.end());
            EXPECT_NE(std::find(sent.begin(), sent.end(), std::string("first_") + level.mapEvent), sent.end());
            // A count of one also shows that loading a scene leaves no logger behind from the
            // previous one.
            EXPECT_EQ(engine::FindObjectsOfType<MapEventLogger>().size(), 1u);
            const SC_FPSController* player = SC_FPSController::instance.get();
            ASSERT_NE(player, nullptr);
            EXPECT_EQ(player->timeDoubleSpeed, level.timeDoubleSpeed);
            // The speed column decides this one too: 13 means the remote values had arrived, so
            // 0.75, otherwise the default 0.5.
            EXPECT_EQ(player->percentReviveHP, level.timeDoubleSpeed == 13.0f ? 0.75f : 0.5f);
        }
        EXPECT_EQ(fakes.remoteConfig.CountCalls("Fetch"), 1) << "one start-up for the whole run";
        engine.UnloadAll();
    }
    ServiceWorld::Reset();
    GameData::ResetSelections();
    TuningAssets::SetShared(nullptr);
    engine::SettingsStore::SetShared(nullptr);
    engine::Log::MuteStderr(false);
}
