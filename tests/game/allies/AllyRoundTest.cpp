// A seeded headless round with the shipped allies: the nextbots catch allies and still go for the
// player, and the trace counts every runner.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "support/HeadlessRun.h"
#include "support/TempDir.h"

namespace {

HeadlessRun Facechase(const std::string& args) { return RunFacechase(args, true); }



} // namespace

TEST(AllyRound, NextbotsCatchAlliesAndStillCatchThePlayerWithEveryRunnerCounted) {
    TempDir dir;
    const auto trace = dir.path() / "allies.jsonl";
    // Seed 7 on Map3: the nextbots catch allies first and reach the standing player about 90 s in.
    const HeadlessRun run = Facechase("--headless --scene Map3 --seed 7 --autopilot idle --seconds 95 --on-death refuse "
                                   "--trace " +
                                   trace.string() + " --data-dir " + dir.path().string());
    ASSERT_EQ(run.exitCode, 0);

    std::vector<nlohmann::json> spawned, died, runners;
    std::vector<double> playerHits;
    bool playerDied = false;
    std::ifstream in(trace);
    for (std::string line; std::getline(in, line);) {
        const auto e = nlohmann::json::parse(line);
        const std::string type = e["type"];
        if (type == "ally_spawned") {
            spawned.push_back(e);
        } else if (type == "ally_died") {
            died.push_back(e);
        } else if (type == "runners") {
            runners.push_back(e);
        } else if (type == "player_hit") {
            playerHits.push_back(e["t"]);
        } else if (type == "player_died") {
            playerDied = true;
        }
    }
    const int allies = static_cast<int>(spawned.size());
    ASSERT_GE(allies, 3) << "the shipped tuning spawns a crowd";
    ASSERT_GE(died.size(), 2u) << "the nextbots caught allies";
    std::set<int> fallen;
    for (const auto& e : died) {
        EXPECT_TRUE(fallen.insert(e["ally"].get<int>()).second) << "an ally dies once: " << e.dump();
    }
    ASSERT_FALSE(playerHits.empty()) << "the nextbots still strike the player";
    EXPECT_GT(playerHits.back(), died.front()["t"].get<double>()) << "after they have caught an ally";

    // One counter line at the start and one per death, the player's included; every line adds up.
    const int playerDeaths = playerDied ? 1 : 0;
    ASSERT_EQ(runners.size(), 1 + died.size() + playerDeaths);
    EXPECT_EQ(runners.front()["alive"], allies + 1);
    EXPECT_EQ(runners.front()["dead"], 0);
    for (const auto& e : runners) {
        EXPECT_EQ(e["alive"].get<int>() + e["dead"].get<int>(), allies + 1) << e.dump();
    }
    EXPECT_EQ(runners.back()["dead"], static_cast<int>(died.size()) + playerDeaths);
    EXPECT_EQ(run.summary["allies_alive"], allies - static_cast<int>(died.size()));
    EXPECT_EQ(run.summary["player_alive"], !playerDied);
}
