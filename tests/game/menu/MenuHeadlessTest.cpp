// The whole loop in one headless run, tapped as a person would: the menu's screens, the level,
// death, game over, the main-menu button, and the menu again on its first panel.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "support/HeadlessRun.h"
#include "support/TempDir.h"

namespace {

HeadlessRun Facechase(const std::string& args) { return RunFacechase(args); }




// True when `wanted` appears in `seen` in this order (other names may come between).
bool InOrder(const std::vector<std::string>& seen, const std::vector<std::string>& wanted, std::string& missing) {
    // The search resumes just after the previous match, so a name wanted twice must also be seen
    // twice. Wanting a, a succeeds on a, b, a but fails on a, b, with a reported as missing. An
    // empty wish list succeeds.
    auto at = seen.begin();
    for (const std::string& name : wanted) {
        at = std::find(at, seen.end(), name);
        if (at == seen.end()) {
            missing = name;
            return false;
        }
        ++at;
    }
    return true;
}

} // namespace

TEST(MenuHeadless, OneRunGoesFromTheMenuThroughTheChosenLevelAndGameOverBackToTheMenusFirstPanel) {
    TempDir dir;
    const auto trace = dir.path() / "trace.jsonl";
    // The menu choices determine the names expected below: map 1 loads BackDoor, character 2 is
    // the zombie and bot -1 is the random button. Trace and data share the new temporary
    // directory, so the analytics file holds this run alone and the first-time events can still
    // occur.
    const HeadlessRun run = Facechase("--headless --scene MainMenu --menu mode=coin,char=2,map=1,bot=-1 --seed 1 "
                                  "--autopilot idle --on-end menu --seconds 120 --trace " +
                                  trace.string() + " --data-dir " + dir.path().string());
    // Stops here with the program's output on failure, since the trace may be absent or cut short.
    ASSERT_EQ(run.exitCode, 0) << run.out;

    std::vector<std::string> scenes;
    std::vector<std::string> panels;
    std::vector<std::string> lastPanels; // the menu panels after the return
    std::vector<std::string> endPanels;
    for (const nlohmann::json& e : ReadJsonLines(trace)) {
        if (e["type"] == "scene_loaded") {
            scenes.push_back(e["name"]);
            // Cleared on each scene load, so after the loop it holds just the panels reported
            // since the last one, the return to the menu.
            lastPanels.clear();
        } else if (e["type"] == "menu_panel") {
            // The suffix tells opening from closing. The list expected below has no minus entries,
            // so a panel reported as closed would fail the comparison.
            panels.push_back(e["name"].get<std::string>() + (e["open"].get<bool>() ? "+" : "-"));
            lastPanels.push_back(panels.back());
        } else if (e["type"] == "panel" && e["open"] == true) {
            endPanels.push_back(e["name"]);
        }
    }
    EXPECT_EQ(scenes, (std::vector<std::string>{"MainMenu", "BackDoor", "MainMenu"}));
    EXPECT_EQ(panels, (std::vector<std::string>{"Select Mode Panel+", "Select Character Panel+", "Stage Setup Panel+",
                                                "Select Mode Panel+"}));
    EXPECT_EQ(lastPanels, std::vector<std::string>{"Select Mode Panel+"}) << "the menu waits on its first panel";
    // Looks for the one panel instead of comparing the whole list, because others may open during
    // the round.
    EXPECT_NE(std::find(endPanels.begin(), endPanels.end(), "game_over"), endPanels.end());

    std::vector<std::string> events;
    for (const nlohmann::json& e : ReadJsonLines(dir.path() / "analytics.jsonl")) {
        events.push_back(e["name"]);
    }
    std::string missing;
    // Home appears at both ends of this list, so the second one must be logged after game over and
    // cannot be matched by the first.
    EXPECT_TRUE(InOrder(events, {"first_flow_home_appear",
                                 "home_screen_appear",
                                 "first_button_coin_click",
                                 "first_select_char",
                                 "first_select_char_zombie",
                                 "select_char_zombie",
                                 "first_select_stage",
                                 "first_view_map_backroom",
                                 "view_map_backroom",
                                 "first_choose_random",
                                 "choose_random",
                                 "first_round_play_map_backdoor",
                                 "first_round_play_mode_coin",
                                 "click_play",
                                 "first_click_play",
                                 "first_play_map_backdoor",
                                 "click_play_map_backdoor",
                                 "game_mode_coin",
                                 "first_gamescene_loaded",
                                 "map_backdoor_loaded",
                                 "game_over_appear",
                                 "home_screen_appear"},
                        missing))
        << "missing or out of order: " << missing;
}

TEST(MenuHeadless, AMenuSpecOutsideTheScreensStopsTheStartWithItsItem) {
    // The menu has maps 0 to 2, so 5 is out of range. The run must end with exit code 2 and quote
    // the offending item rather than start with a default.
    const HeadlessRun run = Facechase("--headless --scene MainMenu --menu map=5");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.out.find("'map=5'"), std::string::npos) << run.out;
}
