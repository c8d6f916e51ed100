// Whole survival rounds on the shipped levels through the runner, as a balance run would play them.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "support/HeadlessRun.h"
#include "support/TempDir.h"

namespace {

// Plays one seeded round per level in the headless runner and checks the JSON summary it hands
// back. Round builds the command line, and the rounds of one test share a data directory that
// lives until the test ends.
nlohmann::json Round(const std::string& level, const std::string& pilot, int seconds, const TempDir& dir) {
    return RunFacechase("--headless --scene " + level + " --autopilot " + pilot + " --seconds " +
                            std::to_string(seconds) + " --seed 5 --data-dir " + dir.path().string(),
                        true)
        .summary;
}

} // namespace

TEST(SurvivalRound, AnIdlePlayerIsCaughtWithinAFewMinutesOnEveryLevel) {
    TempDir dir;
    for (const char* level : {"Map3", "BackDoor", "OldSchool"}) {
        const nlohmann::json summary = Round(level, "idle", 240, dir);
        // The lookups by key below would throw on a constant value that is not an object.
        ASSERT_TRUE(summary.is_object()) << level;
        EXPECT_GT(summary["bots"].get<int>(), 0) << level;
        EXPECT_EQ(summary["player_alive"], false) << level;
    }
}

TEST(SurvivalRound, AFleeingPlayerRunsFarAndNextbotsKeepComing) {
    TempDir dir;
    for (const char* level : {"Map3", "BackDoor", "OldSchool"}) {
        const nlohmann::json summary = Round(level, "flee", 60, dir);
        ASSERT_TRUE(summary.is_object()) << level;
        EXPECT_GT(summary["bots"].get<int>(), 0) << level;
        // Over 60 seconds this asks for an average above 2.5 per second.
        EXPECT_GT(summary["distance_walked"].get<float>(), 150.0f) << level;
    }
}
