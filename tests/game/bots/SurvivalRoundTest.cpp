// Whole survival rounds on the shipped levels through the runner, as a balance run would play them.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <sys/wait.h>

#include "support/TempDir.h"

namespace {

nlohmann::json Round(const std::string& level, const std::string& pilot, int seconds, const TempDir& dir) {
    const std::string command = std::string(FACECHASE_BINARY) + " --headless --scene " + level + " --autopilot " +
                                pilot + " --seconds " + std::to_string(seconds) + " --seed 5 --data-dir " +
                                dir.path().string() + " 2>/dev/null";
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        std::array<char, 4096> buffer{};
        while (std::size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) {
            out.append(buffer.data(), n);
        }
        pclose(pipe);
    }
    return nlohmann::json::parse(out, nullptr, false);
}

} // namespace

TEST(SurvivalRound, AnIdlePlayerIsCaughtWithinAFewMinutesOnEveryLevel) {
    TempDir dir;
    for (const char* level : {"Map3", "BackDoor", "OldSchool"}) {
        const nlohmann::json summary = Round(level, "idle", 240, dir);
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
        EXPECT_GT(summary["distance_walked"].get<float>(), 150.0f) << level;
    }
}
