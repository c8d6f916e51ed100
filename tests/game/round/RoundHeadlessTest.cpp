// Headless rounds played to their panels as a person would: the refusal ends on the game-over
// panel with its score events, the revival pays through the simulated rewarded ad.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "support/HeadlessRun.h"
#include "support/TempDir.h"

namespace {

// Stderr holds the run's log lines; the summary is on stdout.
HeadlessRun Facechase(const std::string& args) { return RunFacechase(args, true); }





// Keeps the order of the lines, which the tests rely on when they index panels by position. Each
// line must have a "type" key, since reading a missing key from a const json object is undefined.
std::vector<nlohmann::json> OfType(const std::vector<nlohmann::json>& lines, const std::string& type) {
    std::vector<nlohmann::json> found;
    for (const auto& e : lines) {
        if (e["type"] == type) {
            found.push_back(e);
        }
    }
    return found;
}

// On Map3 with seed 7 the idle player is caught at about 57 s of game time (without allies, who
// would draw the nextbots elsewhere).
const std::string ROUND = "--headless --scene Map3 --seed 7 --autopilot idle --tuning " FACECHASE_ASSETS_DIR
                          "/tuning/examples/no_allies.json ";

} // namespace

TEST(RoundHeadless, ARefusedOfferEndsTheSurvivalRoundOnTheGameOverPanelWithItsScoreEvents) {
    TempDir dir;
    const auto trace = dir.path() / "refuse.jsonl";
    // The data folder is the fresh temporary one, so no earlier best score exists and
    // analytics.jsonl can be read back from it below.
    HeadlessRun run = Facechase(ROUND + "--seconds 90 --on-death refuse --trace " + trace.string() + " --data-dir " +
                        dir.path().string());
    ASSERT_EQ(run.exitCode, 0) << run.out;
    EXPECT_EQ(run.summary["panel"], "game_over");
    EXPECT_EQ(run.summary["player_alive"], false);
    // At 60 frames a second this is 5400, a count the run would miss if it stopped at the game
    // over.
    EXPECT_EQ(run.summary["frames"], 90 * 60) << "the run goes on behind the panel";
    const int score = run.summary["score"];
    EXPECT_GT(score, 30);
    EXPECT_EQ(run.summary["high_score"], score) << "the first round on a fresh folder is a record";
    EXPECT_EQ(run.summary["coins"], 0);

    std::vector<std::string> names;
    nlohmann::json logScore;
    for (const auto& e : ReadJsonLines(dir.path() / "analytics.jsonl")) {
        names.push_back(e["name"]);
        if (e["name"] == "log_score") {
            logScore = e;
        }
    }
    const auto has = [&](const std::string& n) { return std::find(names.begin(), names.end(), n) != names.end(); };
    EXPECT_TRUE(has("revival_panel_appear")) << "the simulated network had a rewarded ad ready";
    EXPECT_TRUE(has("game_over_appear"));
    // For example, a score of 57 expects score_range_4 and a score of 40 expects score_range_3.
    EXPECT_TRUE(has(score >= 45 && score < 60 ? "score_range_4" : "score_range_3")) << score;
    ASSERT_FALSE(logScore.is_null());
    // The whole parameter list is compared, so an extra parameter fails as well. A score of 57
    // must give [{"name":"score","int":57}].
    EXPECT_EQ(logScore["params"], nlohmann::json::parse(R"([{"name":"score","int":)" + std::to_string(score) + "}]"));

    const auto events = ReadJsonLines(trace);
    const auto panels = OfType(events, "panel");
    // Guards the indexing below. The order must be the offer, the closing of the offer, then game
    // over.
    ASSERT_GE(panels.size(), 3u);
    EXPECT_EQ(panels[0]["name"], "revival");
    EXPECT_EQ(panels[1]["name"], "revival");
    EXPECT_EQ(panels[1]["open"], false);
    EXPECT_EQ(panels[2]["name"], "game_over");
    // The three-second countdown takes 180 frames, and the refusal button only shows once it has
    // ended.
    EXPECT_GE(panels[1]["frame"].get<int>() - panels[0]["frame"].get<int>(), 3 * 60) << "refused after the countdown";
    const auto scores = OfType(events, "score");
    // Exactly one, although the run goes on for many frames behind the panel.
    ASSERT_EQ(scores.size(), 1u);
    EXPECT_EQ(scores[0]["score"], score);
    EXPECT_EQ(scores[0]["record"], true);
}

TEST(RoundHeadless, AnAcceptedOfferRevivesThePlayerThroughTheRewardedAdAndTheClockGoesOn) {
    TempDir dir;
    const auto trace = dir.path() / "revive.jsonl";
    HeadlessRun run = Facechase(ROUND + "--seconds 75 --on-death revive --trace " + trace.string() + " --data-dir " +
                        dir.path().string());
    ASSERT_EQ(run.exitCode, 0) << run.out;
    const auto events = ReadJsonLines(trace);
    const auto panels = OfType(events, "panel");
    ASSERT_GE(panels.size(), 2u);
    EXPECT_EQ(panels[0]["name"], "revival");
    EXPECT_EQ(panels[1]["name"], "revival");
    EXPECT_EQ(panels[1]["open"], false);
    // The second revival entry is the panel's closing, so its time marks the moment of the
    // revival.
    const double revivedAt = panels[1]["t"];
    bool paid = false;
    for (const auto& e : OfType(events, "ad")) {
        // All three fields must match within one event, so a reward from another placement does
        // not count.
        paid = paid || (e["format"] == "rewarded" && e["event"] == "reward" && e["placement"] == "Revive");
    }
    EXPECT_TRUE(paid);
    EXPECT_EQ(run.summary["player_alive"], true);
    EXPECT_TRUE(run.summary["panel"].is_null());
    EXPECT_GT(run.summary["game_seconds"].get<double>(), revivedAt + 5.0) << "the round runs on";
    // The clock stood still for the 3.8 s from the death to the offer, and counts again after it.
    const double gameSeconds = run.summary["game_seconds"];
    // The score is the game time less 3.8 s, cut to whole seconds, with one second of slack below.
    // At 70.0 s of game time, 66.2 is cut to 66, so 65 and 66 both pass.
    EXPECT_LE(run.summary["score"].get<int>(), static_cast<int>(gameSeconds - 3.8));
    EXPECT_GE(run.summary["score"].get<int>(), static_cast<int>(gameSeconds - 3.8) - 1);
    EXPECT_TRUE(OfType(events, "score").empty()) << "no game over, no scoring";
}
