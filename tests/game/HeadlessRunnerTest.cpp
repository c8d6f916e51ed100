// The facechase executable as a user runs it: flags, summary line, trace and start-up failures.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sys/wait.h>

#include "support/TempDir.h"

namespace {

struct RunResult {
    int exitCode;
    std::string out; // stdout and stderr together
};

RunResult Facechase(const std::string& args) {
    const std::string command = std::string(FACECHASE_BINARY) + " " + args + " 2>&1";
    RunResult run{-1, {}};
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        return run;
    }
    std::array<char, 4096> buffer{};
    while (std::size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) {
        run.out.append(buffer.data(), n);
    }
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

std::vector<nlohmann::json> ReadLines(const std::filesystem::path& file) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(nlohmann::json::parse(line));
    }
    return lines;
}

// The summary is the last line; the lines before it are the run's warnings and errors on stderr.
nlohmann::json SummaryOf(const std::string& out) {
    std::string text = out;
    while (!text.empty() && text.back() == '\n') {
        text.pop_back();
    }
    const std::size_t start = text.rfind('\n');
    return nlohmann::json::parse(start == std::string::npos ? text : text.substr(start + 1));
}

// The service family's success line is at error level on purpose, so it is allowed by its exact text.
bool IsAllowedErrorLine(const nlohmann::json& e) {
    return e["text"] == "Korvane Initialized!";
}

int LineCount(const std::string& text) {
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

} // namespace

TEST(HeadlessRunner, EachSceneRunsAndPrintsItsSummaryAndTrace) {
    TempDir dir;
    for (const char* scene : {"MainMenu", "Map3", "BackDoor", "OldSchool"}) {
        const auto trace = dir.path() / (std::string(scene) + ".jsonl");
        RunResult run = Facechase(std::string("--headless --scene ") + scene + " --seconds 2 --seed 4 --trace " +
                            trace.string() + " --data-dir " + dir.path().string());
        ASSERT_EQ(run.exitCode, 0) << run.out;
        auto summary = SummaryOf(run.out);
        EXPECT_EQ(summary["scene"], scene);
        EXPECT_EQ(summary["frames"], 120);
        EXPECT_NEAR(summary["game_seconds"].get<double>(), 2.0, 1e-3);
        EXPECT_NEAR(summary["real_seconds"].get<double>(), 2.0, 1e-3);

        auto events = ReadLines(trace);
        ASSERT_FALSE(events.empty());
        EXPECT_EQ(events[0]["type"], "scene_loaded");
        EXPECT_EQ(events[0]["name"], scene);
        for (const auto& e : events) {
            EXPECT_TRUE(e.contains("t") && e.contains("frame") && e.contains("type")) << e.dump();
            if (e["type"] == "log" && !IsAllowedErrorLine(e)) {
                EXPECT_NE(e["level"], "error") << e.dump();
            }
        }
    }
}

TEST(HeadlessRunner, BadCommandLinesExitNonZeroWithOneLine) {
    TempDir dir;
    std::ofstream(dir.path() / "bad.json") << R"({"GameConfig": {"NORMAL": {"maxNextBot": "many"}}})";
    std::ofstream(dir.path() / "typo.json") << R"({"BotConfig": {"meow": {"chasingSpeed": 9}}})";
    std::ofstream(dir.path() / "broken-deployment.json") << R"({"sdkKey": "s3cr3t" "noAds": true})";
    std::ofstream(dir.path() / "typo-deployment.json") << R"({"simulation": {"remoteConfig": {"outcom": "never"}}})";
    const struct {
        std::string args;
        std::string fragment;
    } cases[] = {
        {"--headless --scene Atlantis", "unknown scene 'Atlantis'"},
        {"--headless --bogus", "--bogus"},
        {"--headless --seconds -3", "--seconds"},
        {"--headless --autopilot sleepwalk", "--autopilot"},
        {"--headless --tuning " + (dir.path() / "missing.json").string(), "missing.json"},
        {"--headless --tuning " + (dir.path() / "bad.json").string(), "maxNextBot"},
        {"--headless --tuning " + (dir.path() / "typo.json").string(), "meow"},
        {"--headless --assets-dir " + dir.path().string(), "game_config.json"},
        {"--headless --config " + (dir.path() / "missing.json").string(), "missing.json"},
        {"--headless --config " + (dir.path() / "broken-deployment.json").string(), "not valid JSON at line 1"},
        {"--headless --config " + (dir.path() / "typo-deployment.json").string(), "\"outcom\""},
    };
    for (const auto& c : cases) {
        RunResult run = Facechase(c.args + " --data-dir " + dir.path().string());
        EXPECT_NE(run.exitCode, 0) << c.args;
        EXPECT_EQ(LineCount(run.out), 1) << c.args << "\n" << run.out;
        EXPECT_NE(run.out.find(c.fragment), std::string::npos) << c.args << "\n" << run.out;
        EXPECT_EQ(run.out.find("s3cr3t"), std::string::npos) << "a deployment secret was printed: " << run.out;
    }
}

TEST(HeadlessRunner, TuningOverridesAreAcceptedAndRunsRepeatForASeed) {
    TempDir dir;
    const auto overrides = dir.path() / "overrides.json";
    std::ofstream(overrides) << R"({"GameConfig": {"NORMAL": {"maxNextBot": 5}}, "BotConfig": {"meo": {"chasingSpeed": 9}}})";
    // Each run starts from a fresh data folder: the first-time analytics memory of one run would
    // otherwise change the next.
    const std::string args = "--headless --seconds 1 --seed 9 --tuning " + overrides.string() + " --trace ";
    RunResult a = Facechase(args + (dir.path() / "a.jsonl").string() + " --data-dir " + (dir.path() / "a").string());
    RunResult b = Facechase(args + (dir.path() / "b.jsonl").string() + " --data-dir " + (dir.path() / "b").string());
    ASSERT_EQ(a.exitCode, 0) << a.out;
    EXPECT_EQ(a.out, b.out);
    EXPECT_EQ(ReadLines(dir.path() / "a.jsonl"), ReadLines(dir.path() / "b.jsonl"));
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "a" / "settings.db"));
}

TEST(HeadlessRunner, TheWanderingAutopilotPlaysTheLevelThroughTheHud) {
    TempDir dir;
    RunResult run = Facechase("--headless --scene BackDoor --autopilot wander --seconds 20 --seed 3 --data-dir " +
                              dir.path().string());
    ASSERT_EQ(run.exitCode, 0) << run.out;
    auto summary = SummaryOf(run.out);
    EXPECT_EQ(summary["player_alive"], true);
    EXPECT_FLOAT_EQ(summary["player_health"].get<float>(), 100.0f);
    EXPECT_EQ(summary["player_pos"].size(), 3u);
    EXPECT_GT(summary["distance_walked"].get<float>(), 30.0f) << "it walks, at about walking speed";
}

TEST(HeadlessRunner, DescribeLevelPrintsTheLevelAsLoaded) {
    TempDir dir;
    for (const char* name : {"Map3", "BackDoor", "OldSchool"}) {
        RunResult run = Facechase(std::string("--describe-level ") + name + " --data-dir " + dir.path().string());
        ASSERT_EQ(run.exitCode, 0) << run.out;
        auto line = nlohmann::json::parse(run.out);
        EXPECT_EQ(line["name"], name);
        for (const char* key : {"navPolygons", "walkableArea", "botSpawnPoints", "coinSpawnPoints", "specialAreas",
                                "doors", "multiFloor", "secondFloorY", "bottomLeft", "topRight", "loadMilliseconds"}) {
            EXPECT_TRUE(line.contains(key)) << name << " lacks " << key;
        }
        EXPECT_GT(line["navPolygons"].get<int>(), 10);
        EXPECT_EQ(line["multiFloor"], std::string(name) == "OldSchool");
    }
}

TEST(HeadlessRunner, ABrokenLevelFileStopsTheLoadWithItsMessage) {
    TempDir dir;
    std::ifstream shipped(std::filesystem::path(FACECHASE_ASSETS_DIR) / "levels" / "Map3.json");
    nlohmann::json level = nlohmann::json::parse(shipped);
    level["coinSpawnPoints"] = nlohmann::json::array({{0, 0, 0}});
    std::ofstream(dir.path() / "Map3.json") << level.dump();
    for (const std::string& args : {std::string("--headless --scene Map3"), std::string("--describe-level Map3")}) {
        RunResult run = Facechase(args + " --levels-dir " + dir.path().string() + " --data-dir " + dir.path().string());
        EXPECT_NE(run.exitCode, 0) << args;
        EXPECT_EQ(LineCount(run.out), 1) << run.out;
        EXPECT_NE(run.out.find("Map3.json: coinSpawnPoints: needs at least 10 coin spawn points, has 1"),
                  std::string::npos)
            << run.out;
    }
}
