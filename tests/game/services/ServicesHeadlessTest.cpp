// The level funnel of a headless run, as a tester scripts it: the app's own services and files.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sys/wait.h>

#include "tests/support/TempDir.h"

namespace {

// Runs the game binary through the shell and waits for it, with its output thrown away. A normal
// exit gives the exit code; a run ended by a signal gives -1, so a crash can't pass as code 0.
int RunFacechase(const std::string& args) {
    const std::string command = std::string(FACECHASE_BINARY) + " " + args + " >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Reads a file holding one JSON value per line. A file that can't be opened gives an empty list,
// while a malformed or blank line makes parse throw and fails the test.
std::vector<nlohmann::json> ReadLines(const std::filesystem::path& file) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(nlohmann::json::parse(line));
    }
    return lines;
}

// Takes the names in file order. A null type keeps every line; otherwise only lines whose "type"
// matches count, which picks the analytics events out of the mixed trace.
std::vector<std::string> Names(const std::vector<nlohmann::json>& lines, const char* type = nullptr) {
    std::vector<std::string> names;
    for (const auto& line : lines) {
        if (!type || line["type"] == type) {
            names.push_back(line["name"]);
        }
    }
    return names;
}

} // namespace

TEST(ServicesHeadless, AFreshDataFolderGetsTheLevelFunnelAndTheRemoteMergeOnce) {
    TempDir dir;
    // The document is read on the HTTP worker while the virtual clock races ahead: 10 s of game time
    // leave a loaded machine room to answer within the run.
    const std::string args = "--headless --scene OldSchool --seconds 10 --seed 2 --data-dir " + dir.path().string();
    ASSERT_EQ(RunFacechase(args + " --trace " + (dir.path() / "first.jsonl").string()), 0);
    const auto analytics = ReadLines(dir.path() / "analytics.jsonl");
    // The comparisons below are on whole vectors, so an extra, missing or reordered event fails as
    // well.
    const std::vector<std::string> funnel = {"first_gamescene_loaded",
                                             "home_screen_appear",
                                             "map_monster_school_loaded",
                                             "first_map_monster_school_loaded",
                                             "first_flow_init_remote_config",
                                             "init_remote_config",
                                             "first_flow_remote_fetch_complete",
                                             "first_flow_remote_loaded_success",
                                             "loading_remote_success"};
    EXPECT_EQ(Names(analytics), funnel);
    const auto trace = ReadLines(dir.path() / "first.jsonl");
    EXPECT_EQ(Names(trace, "analytics"), funnel);
    int merges = 0;
    for (const auto& line : trace) {
        if (line["type"] == "remote_config") {
            EXPECT_EQ(line["route"], "service");
            ++merges;
        }
    }
    EXPECT_EQ(merges, 1);

    // The same device again: the first-time events stay away.
    ASSERT_EQ(RunFacechase(args), 0);
    const std::vector<std::string> both = Names(ReadLines(dir.path() / "analytics.jsonl"));
    // The second run appends to the same analytics file, so the first 9 names belong to the first
    // run and the rest to this one.
    const std::vector<std::string> second(both.begin() + static_cast<std::ptrdiff_t>(funnel.size()), both.end());
    // Of the 9 funnel events, the 5 whose names begin with "first_" drop out and the other 4 keep
    // their order.
    EXPECT_EQ(second, (std::vector<std::string>{"home_screen_appear", "map_monster_school_loaded", "init_remote_config",
                                                "loading_remote_success"}));
}

TEST(ServicesHeadless, BatchModeSendsNoAnalytics) {
    TempDir dir;
    ASSERT_EQ(RunFacechase("--headless --batch-mode --scene Map3 --seconds 2 --data-dir " + dir.path().string()), 0);
    // ReadLines also returns an empty list for a file that doesn't exist, so this holds whether
    // the run wrote an empty file or none.
    EXPECT_TRUE(ReadLines(dir.path() / "analytics.jsonl").empty());
}
