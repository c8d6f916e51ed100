// The menu's panel stack and Play: the stack at start, Next and Back through the screens, the
// settings panel opened twice, the first and a later Play with their log lines and events, the
// random map and a retry of it, and a map id that names no level.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Trace.h"
#include "game/menu/GameModeButton.h"
#include "game/menu/SelectBotBtn.h"
#include "game/menu/SelectBotGrid.h"
#include "game/menu/SelectCharacterScreen.h"
#include "game/menu/SelectMapsNew.h"
#include "game/menu/SelectModePanel.h"
#include "game/state/SceneName.h"
#include "tests/game/menu/MenuWorld.h"

namespace {

using Strings = std::vector<std::string>;

// Walks the first chain by taps to the stage set-up panel.
void ToStage(MenuWorld& w) {
    // Each tap runs two frames before it returns, so the character panel is already open when the
    // second tap aims at the middle of its button. The caller needs a world whose flow has been
    // found, and afterwards the stack holds three panels.
    w.Tap(w.On<SelectModePanel>(w.flow->selectGameModePanel)->nextBtn.get());
    w.Tap(w.On<SelectCharacterScreen>(w.flow->selectCharPanel)->nextBtn.get());
}

// Keeps the menu_panel trace events in the order they arrive, as "name open" or "name closed". The
// observer holds a pointer to this object. Made after the MenuWorld, it misses the opening of the
// mode panel at start and is gone before the world is torn down.
struct TraceRecorder {
    TraceRecorder() {
        engine::Trace::SetObserver([this](const nlohmann::json& e) {
            if (e["type"] == "menu_panel") {
                panels.push_back(e["name"].get<std::string>() + (e["open"].get<bool>() ? " open" : " closed"));
            }
        });
    }
    // Without this the trace would go on calling a lambda whose recorder no longer exists.
    ~TraceRecorder() { engine::Trace::SetObserver(nullptr); }
    Strings panels;
};

} // namespace

TEST(UIFlowManager, AtStartOnlyTheModePanelIsOpenAndBackWithItAloneChangesNothing) {
    MenuWorld w;
    ASSERT_TRUE(w.tuningError.empty()) << w.tuningError;
    ASSERT_NE(w.flow, nullptr);
    EXPECT_EQ(w.Stack(), Strings{"Select Mode Panel"});
    // The world empties the event queue before it loads the menu, so these two come from the start
    // alone.
    EXPECT_EQ(MenuWorld::Events(), (Strings{"first_flow_home_appear", "home_screen_appear"}));
    for (const auto* panel : {&w.flow->settingPanel, &w.flow->selectMapBotPanel, &w.flow->selectBotPanel,
                              &w.flow->selectCharPanel, &w.flow->stageSetupPanel, &w.flow->selectDifficultPanel}) {
        EXPECT_FALSE(MenuWorld::Open(*panel)) << (*panel)->name;
    }
    // Back is asked for by direct call and by the Escape key, six times in all, since a single
    // request would not show that repeated ones leave the last panel alone.
    for (int i = 0; i < 3; ++i) {
        w.flow->Back();
        w.Key(engine::Key::Escape);
    }
    EXPECT_EQ(w.Stack(), Strings{"Select Mode Panel"});
    EXPECT_TRUE(MenuWorld::Open(w.flow->selectGameModePanel));
}

TEST(UIFlowManager, NextOpensTheFollowingPanelOverTheOpenOnesAndBackClosesOnlyTheTopTracingEach) {
    MenuWorld w;
    TraceRecorder trace;
    ToStage(w);
    EXPECT_EQ(w.Stack(), (Strings{"Select Mode Panel", "Select Character Panel", "Stage Setup Panel"}));
    EXPECT_TRUE(MenuWorld::Open(w.flow->selectGameModePanel)) << "panels below stay open";
    EXPECT_TRUE(MenuWorld::Open(w.flow->selectCharPanel));
    EXPECT_EQ(MenuWorld::Count("first_select_char"), 1);
    EXPECT_EQ(MenuWorld::Count("first_select_stage"), 1);
    // The two ways back are both used: Escape closes the stage panel, then the panel's own button
    // closes the character panel.
    w.Key(engine::Key::Escape);
    EXPECT_FALSE(MenuWorld::Open(w.flow->stageSetupPanel));
    EXPECT_TRUE(MenuWorld::Open(w.flow->selectCharPanel));
    w.Tap(MenuWorld::Child(w.flow->selectCharPanel, "Back Button"));
    EXPECT_EQ(w.Stack(), Strings{"Select Mode Panel"});
    EXPECT_FALSE(MenuWorld::Open(w.flow->selectCharPanel));
    // Closings run in the reverse order of the openings, and no panel below the top reports a
    // change.
    EXPECT_EQ(trace.panels, (Strings{"Select Character Panel open", "Stage Setup Panel open",
                                     "Stage Setup Panel closed", "Select Character Panel closed"}));
}

TEST(UIFlowManager, TheSettingsPanelOpenedTwiceIsStackedOnceSoOneBackClosesIt) {
    MenuWorld w;
    w.Tap(MenuWorld::Child(w.flow->selectGameModePanel, "Setting Button"));
    ASSERT_TRUE(MenuWorld::Open(w.flow->settingPanel));
    // The second opening is a direct call while the panel is already on the stack. Had it been
    // stacked again, one Escape would leave a second entry behind.
    w.flow->Setting();
    EXPECT_EQ(w.Stack(), (Strings{"Select Mode Panel", "Setting Panel"}));
    EXPECT_EQ(MenuWorld::Count("first_setting_click"), 1);
    w.Key(engine::Key::Escape);
    EXPECT_FALSE(MenuWorld::Open(w.flow->settingPanel));
    EXPECT_EQ(w.Stack(), Strings{"Select Mode Panel"});
    // The next panel opens straight from the mode panel again.
    w.Tap(w.On<SelectModePanel>(w.flow->selectGameModePanel)->nextBtn.get());
    EXPECT_EQ(w.Stack().back(), "Select Character Panel");
}

TEST(UIFlowManager, TheFirstPlayOnAFreshStoreLogsTheChoicesSendsTheFirstRoundEventsAndMarksTheStore) {
    MenuWorld w;
    auto* modes = w.On<SelectModePanel>(w.flow->selectGameModePanel);
    // The choices made by the taps are coin mode, character 2, one step right from map 0 to map 1,
    // and the last bot button, which stands for random and gives -1. The log lines below must show
    // these same values.
    w.Tap(modes->coinModeBtn.get());
    w.Tap(modes->nextBtn.get());
    auto* chars = w.On<SelectCharacterScreen>(w.flow->selectCharPanel);
    w.StepListTo(w.flow->selectCharPanel, 2);
    w.Tap(chars->nextBtn.get());
    auto* maps = w.On<SelectMapsNew>(w.flow->stageSetupPanel);
    auto* grid = w.On<SelectBotGrid>(w.flow->stageSetupPanel);
    w.Tap(maps->rightBtn.get());
    w.Tap(grid->listBtns.back().get());
    ASSERT_FALSE(engine::SettingsStore::Shared().HasKey(UIFlowManager::KEY_FIRST_ROUND_PLAY));
    // Counted after the taps, so events sent while choosing are left out and only those of Play
    // are compared.
    const std::size_t before = MenuWorld::Events().size();
    engine::LogCapture log;
    // Called directly rather than tapped, because a tap would run two frames and the button has to
    // be looked at before the load goes through.
    maps->OnStartBtnClick();
    EXPECT_FALSE(maps->startBtn->interactable) << "one tap starts one load";
    w.world.Frames(2);

    // Order matters here: the bot choice comes first, then the two first-round events, then the
    // play clicks and the mode. The first-time event precedes its plain twin for the bot and the
    // map, but follows it for click_play.
    EXPECT_EQ(MenuWorld::EventsSince(before),
              (Strings{"first_choose_random", "choose_random", "first_round_play_map_backdoor",
                       "first_round_play_mode_coin", "click_play", "first_click_play", "first_play_map_backdoor",
                       "click_play_map_backdoor", "game_mode_coin"}));
    Strings info;
    for (const auto& line : log.lines()) {
        // Keeps the "label: value" lines and drops those that mention an event.
        if (line.level == engine::LogLevel::Info && line.text.find(": ") != std::string::npos &&
            line.text.find("Event") == std::string::npos) {
            info.push_back(line.text);
        }
    }
    EXPECT_EQ(info, (Strings{"Mode: COIN", "Map: 1", "Bot: -1", "Char: 2"}));
    EXPECT_EQ(engine::SettingsStore::Shared().GetInt(UIFlowManager::KEY_FIRST_ROUND_PLAY, 0), 1);
    EXPECT_EQ(w.loaded, Strings{"BackDoor"});
    EXPECT_EQ(GameData::botId, -1) << "the level draws the random monster";
}

TEST(UIFlowManager, ALaterPlaySendsNoFirstRoundEventsAndTheRandomMonsterStillItsOwnEvent) {
    engine::SettingsStore store;
    // With these marks in place before the menu is built, five of the nine events of a first play
    // fall away: both first-round ones and the three first-time ones. The four left are compared
    // below.
    for (const char* key :
         {"KEY_FIRST_ROUND_PLAY", "first_choose_random", "first_click_play", "first_play_map_nextbot_school"}) {
        store.SetInt(key, 1);
    }
    MenuWorld w(std::nullopt, &store);
    GameData::botId = -1;
    ToStage(w);
    const std::size_t before = MenuWorld::Events().size();
    w.Tap(w.On<SelectMapsNew>(w.flow->stageSetupPanel)->startBtn.get());
    EXPECT_EQ(MenuWorld::EventsSince(before),
              (Strings{"choose_random", "click_play", "click_play_map_nextbot_school", "game_mode_survival"}));
    EXPECT_EQ(w.loaded, Strings{"Map3"});
}

TEST(UIFlowManager, ARandomMapIsMap0Or1NeverMap2AndARetryReplaysTheDrawnMap) {
    std::set<int> drawn;
    for (std::uint64_t seed = 0; seed < 40; ++seed) {
        MenuWorld w;
        // Seeded after the menu is built, so that building it cannot shift the draw.
        engine::Random::InitState(seed);
        GameData::mapId = -1;
        w.flow->Play();
        // Play writes the drawn id back over the -1. A retry depends on that, since it reads the
        // stored map and must not draw again.
        const int map = GameData::mapId;
        ASSERT_TRUE(map == 0 || map == 1) << "seed " << seed << " drew " << map;
        drawn.insert(map);
        const Strings events = MenuWorld::Events();
        const std::string word = map == 0 ? "nextbot_school" : "backdoor";
        EXPECT_NE(std::find(events.begin(), events.end(), "first_round_play_map_" + word), events.end());
        EXPECT_NE(std::find(events.begin(), events.end(), "first_play_map_" + word), events.end());
        w.world.Frames(2);
        ASSERT_EQ(w.loaded, Strings{std::string(*SceneName::ForMap(map))});
        // A retry loads the level by build position from the stored map.
        w.world.engine.scenes().LoadScene(SceneName::BuildPositionOfMap(GameData::mapId));
        w.world.Frames(2);
        // The list grows with each load, so two equal names mean the retry reached the same level.
        // Map 0 sits at build position 1, because the menu takes 0.
        EXPECT_EQ(w.loaded, (Strings{w.loaded[0], w.loaded[0]}));
    }
    EXPECT_EQ(drawn, (std::set<int>{0, 1}));
}

TEST(UIFlowManager, AMapIdThatNamesNoLevelPlaysMap0WithAWarning) {
    // Here 3 is the first id past the last map and -2 the first below -1, which is left out
    // because it asks for a random map.
    for (const int bad : {3, 7, -2, 1000}) {
        MenuWorld w;
        GameData::mapId = bad;
        engine::LogCapture log;
        w.flow->Play();
        w.world.Frames(2);
        EXPECT_EQ(w.loaded, Strings{"Map3"}) << bad;
        // The stored id is corrected too, not just the level that loads.
        EXPECT_EQ(GameData::mapId, 0);
        EXPECT_EQ(log.Count(engine::LogLevel::Warning, "playing map 0"), 1);
        EXPECT_EQ(MenuWorld::Count("click_play_map_nextbot_school"), 1);
    }
}

TEST(UIFlowManager, NextbotIdsOutsideTheTableSendNoChoiceEventsAndTheRestOfPlayRuns) {
    const struct {
        int botId;
        Strings events;
    } cases[] = {{0, {"first_choose_meo", "choose_meo"}},
                 {3, {"first_choose_nerd_emoji", "choose_nerd_emoji"}},
                 {7, {"first_choose_dribbon", "choose_dribbon"}},
                 {-1, {"first_choose_random", "choose_random"}},
                 {8, {}},
                 {-5, {}}};
    // A new world for each case brings an empty store, so the first-time events can appear again.
    for (const auto& c : cases) {
        MenuWorld w;
        GameData::botId = c.botId;
        const std::size_t before = MenuWorld::Events().size();
        w.flow->Play();
        Strings expected = c.events;
        // The map event marks where the choice events end. For id 8 it must be the very first
        // event, which shows that no choice was sent.
        expected.push_back("first_round_play_map_nextbot_school"); // what comes next
        Strings events = MenuWorld::EventsSince(before);
        // Only the leading events are compared, three for id 0 and one for id 8. Taking the
        // smaller size keeps resize from padding a short list with empty names.
        events.resize(std::min(events.size(), expected.size()));
        EXPECT_EQ(events, expected) << c.botId;
        // The mode event comes after the play clicks, so its presence shows that Play did not stop
        // at the unknown id.
        EXPECT_EQ(MenuWorld::Count("game_mode_survival"), 1) << c.botId;
    }
}

TEST(UIFlowManager, OnlyMap0sPlayClickIsSentOnEveryPlayTheOtherMapsOnlyTheFirstTime) {
    const struct {
        int map;
        const char* click;
        int afterThreePlays;
    } cases[] = {{0, "click_play_map_nextbot_school", 3},
                 {1, "click_play_map_backdoor", 1},
                 {2, "click_play_map_monster_school", 1}};
    for (const auto& c : cases) {
        MenuWorld w;
        // The three plays share one world and so one store, which lets the marks left by the first
        // play act on the second and third.
        for (int i = 0; i < 3; ++i) {
            GameData::mapId = c.map;
            w.flow->Play();
        }
        EXPECT_EQ(MenuWorld::Count(c.click), c.afterThreePlays) << c.map;
        // Shows that all three plays ran, so a count of 1 above means the map's event was held
        // back.
        EXPECT_EQ(MenuWorld::Count("click_play"), 3) << c.map;
    }
}
