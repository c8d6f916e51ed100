// Coin mode played to its end by the headless runner, as a user runs it.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "support/HeadlessRun.h"
#include "support/TempDir.h"

namespace {

// Reads the trace as one JSON object per line and keeps the matching ones in file order. A file
// that cannot be opened gives an empty list, the same as no match; a malformed line makes the
// parser throw.
std::vector<nlohmann::json> Events(const std::filesystem::path& trace, std::string_view type) {
    std::vector<nlohmann::json> found;
    std::ifstream in(trace);
    for (std::string line; std::getline(in, line);) {
        nlohmann::json e = nlohmann::json::parse(line);
        if (e["type"] == type) {
            found.push_back(std::move(e));
        }
    }
    return found;
}

} // namespace

TEST(CoinModeHeadless, TheCollectingAutopilotPicksUpAllTenCoinsAndTheWinPanelHoldsTheRound) {
    TempDir dir;
    const auto trace = dir.path() / "coin.jsonl";
    // Stderr goes to the trace only.
    const HeadlessRun run =
        RunFacechase("--headless --scene Map3 --mode coin --autopilot collect --seconds 90 --seed 1 --trace " +
                         trace.string() + " --data-dir " + dir.path().string(), true);
    ASSERT_EQ(run.exitCode, 0);
    ASSERT_TRUE(run.summary.is_object()) << run.out;
    const nlohmann::json& summary = run.summary;
    EXPECT_EQ(summary["coins"], 10);
    EXPECT_EQ(summary["panel"], "win");

    const auto placed = Events(trace, "coins_placed");
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_EQ(placed[0]["count"], 10);
    const auto collected = Events(trace, "coin_collected");
    ASSERT_EQ(collected.size(), 10u);
    for (std::size_t i = 0; i < collected.size(); ++i) {
        // Counts start at 1, so the event at index 0 reports 1 and the last reports 10.
        EXPECT_EQ(collected[i]["count"], i + 1) << "one count per coin, in order";
    }
    // Stays null unless an opening of the win panel is found, which the ASSERT below relies on.
    nlohmann::json win;
    for (const auto& e : Events(trace, "panel")) {
        if (e["name"] == "win" && e["open"] == true) {
            win = e;
        }
    }
    ASSERT_FALSE(win.is_null()) << "the tenth coin opens the win panel";
    // The panel opens in the very frame of the last pickup, not one later.
    EXPECT_EQ(win["frame"], collected.back()["frame"]);
    EXPECT_TRUE(Events(trace, "player_died").empty()) << "the round is held behind the panel";
    // The run may last 90 seconds, but the game clock stops with the win: won at 40, the summary
    // reads 40.
    EXPECT_NEAR(summary["game_seconds"].get<double>(), win["t"].get<double>(), 1e-3)
        << "no game time passes after the win";
}

// Uses the same autopilot and level as the coin round, so the mode alone accounts for the missing
// coins.
TEST(CoinModeHeadless, TheCollectingAutopilotInASurvivalRoundFindsNoCoin) {
    TempDir dir;
    // Stderr goes to the trace only.
    const HeadlessRun run =
        RunFacechase("--headless --scene Map3 --mode survival --autopilot collect --seconds 3 --seed 1 --data-dir " +
                         dir.path().string(), true);
    ASSERT_EQ(run.exitCode, 0);
    ASSERT_TRUE(run.summary.is_object()) << run.out;
    const nlohmann::json& summary = run.summary;
    EXPECT_EQ(summary["coins"], 0);
}
