// The facechase executable as a user runs it: flags, summary line, trace and start-up failures.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "game/audio/SoundManager.h"
#include "game/state/GameAssets.h"
#include "support/SoundFiles.h"
#include "support/HeadlessRun.h"
#include "support/TempDir.h"

namespace {

using RunResult = HeadlessRun;

// `environment` prefixes the command, e.g. "NAME=value ".
RunResult Facechase(const std::string& args, const std::string& environment = {}) {
    return RunFacechase(args, false, environment);
}


// The summary is the last line; the lines before it are the run's warnings and errors on stderr.
nlohmann::json SummaryOf(const std::string& out) {
    // Trailing newlines have to go first. With the final one still there, rfind would stop at it,
    // the substring after it would be empty and the parse would throw.
    std::string text = out;
    while (!text.empty() && text.back() == '\n') {
        text.pop_back();
    }
    // For "warning\n{...}" the search finds the newline after the warning and parsing starts at
    // the brace. When the run logged nothing there is no newline left, and the whole text is the
    // summary.
    const std::size_t start = text.rfind('\n');
    return nlohmann::json::parse(start == std::string::npos ? text : text.substr(start + 1));
}

// The service family's success line is at error level on purpose, so it is allowed by its exact text.
bool IsAllowedErrorLine(const nlohmann::json& e) {
    // Expects a "log" event: `e` is const, and looking up a missing key in a const JSON object is
    // undefined. Callers therefore test the type first.
    return e["text"] == "Korvane Initialized!";
}

// The shipped deployment without the app-open ad, for runs that time the round: that ad pauses the
// app at its first load, and the real clock goes on meanwhile. Written into `dir` with the remote
// document it names.
std::string NoAppOpenAdConfig(const std::filesystem::path& dir) {
    // The deployment is read from the shipped file at each call, so runs using it keep every other
    // shipped setting and differ in this one switch.
    const std::filesystem::path shipped(FACECHASE_CONFIG_FILE);
    nlohmann::json deployment = nlohmann::json::parse(std::ifstream(shipped));
    deployment["simulation"]["ads"]["appOpen"]["enabled"] = false;
    // Overwriting is needed because a test may call this several times with one folder, as the
    // scene loop does. Without that option the second copy would throw.
    std::filesystem::copy_file(shipped.parent_path() / "remote_config.json", dir / "remote_config.json",
                               std::filesystem::copy_options::overwrite_existing);
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the executable is started to read the file.
    std::ofstream(dir / "no-app-open.json") << deployment.dump();
    // The leading space lets callers append the result straight after another argument.
    return " --config " + (dir / "no-app-open.json").string();
}

// Seconds of frames run at time scale 0, from the trace's "time_scale" changes; a freeze still held
// at the end fails the test.
double FrozenSeconds(const std::vector<nlohmann::json>& events) {
    double frozen = 0.0;
    // Minus one stands for "not frozen", since frame 0 is a valid place for a freeze to begin.
    long heldAt = -1;
    for (const auto& e : events) {
        if (e["type"] == "time_scale" && e["scale"] == 0.0) {
            // A freeze counts from the frame of its zero-scale event to the frame of the next
            // change to a non-zero scale. Held from frame 30 to frame 90, it adds 60 / 60 = 1
            // second.
            heldAt = e["frame"].get<long>();
        } else if (e["type"] == "time_scale" && heldAt >= 0) {
            // The division by 60 relies on the runner's fixed step of 60 frames a second, the same
            // rate that makes 2 seconds 120 frames in the tests below. Several freezes in one
            // trace add up.
            frozen += static_cast<double>(e["frame"].get<long>() - heldAt) / 60.0;
            heldAt = -1;
        }
    }
    // This is an EXPECT, so the caller still gets the sum of the finished freezes and goes on with
    // its own checks. The open freeze is not part of that sum.
    EXPECT_EQ(heldAt, -1) << "the round was left frozen";
    return frozen;
}

int LineCount(const std::string& text) {
    // Newline characters are counted, so a last line without one is not included. A test that
    // wants one line thereby also requires the line to be terminated.
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

} // namespace

TEST(HeadlessRunner, EachSceneRunsAndPrintsItsSummaryAndTrace) {
    TempDir dir;
    // The order matters because the four runs share one data folder. Map3 is the first level
    // played in it and gets the tutorial; BackDoor and OldSchool follow in a folder that has
    // already seen it, and the menu before it is no level.
    for (const char* scene : {"MainMenu", "Map3", "BackDoor", "OldSchool"}) {
        const auto trace = dir.path() / (std::string(scene) + ".jsonl");
        RunResult run = Facechase(std::string("--headless --scene ") + scene + " --seconds 2 --seed 4 --trace " +
                                  trace.string() + " --data-dir " + dir.path().string() + NoAppOpenAdConfig(dir.path()));
        // This has to stop the test, because a failed start prints a plain message that SummaryOf
        // could not parse.
        ASSERT_EQ(run.exitCode, 0) << run.out;
        auto summary = SummaryOf(run.out);
        EXPECT_EQ(summary["scene"], scene);
        // Two seconds at 60 frames a second. The count is exact since frames are stepped, not
        // timed against the wall clock.
        EXPECT_EQ(summary["frames"], 120);
        // The virtual real clock goes on while the app is paused (behind the app-open ad, say).
        EXPECT_NEAR(summary["real_seconds"].get<double>(), 2.0 + summary["paused_seconds"].get<double>(), 1e-3);

        auto events = ReadJsonLines(trace);
        // Guards events[0] below, which must be the scene load: nothing may be traced ahead of it.
        ASSERT_FALSE(events.empty());
        // The game clock runs with the real one except while something froze the round: here only the
        // tutorial, in the first level of the fresh data folder, until the autopilot tapped it closed.
        const double frozen = FrozenSeconds(events);
        // Both directions are checked: Map3 must have been frozen for a while, and the other
        // scenes must not have been frozen at all.
        EXPECT_EQ(frozen > 0.0, std::string(scene) == "Map3");
        EXPECT_NEAR(summary["game_seconds"].get<double>(), 2.0 - frozen, 1e-3);
        EXPECT_EQ(events[0]["type"], "scene_loaded");
        EXPECT_EQ(events[0]["name"], scene);
        for (const auto& e : events) {
            EXPECT_TRUE(e.contains("t") && e.contains("frame") && e.contains("type")) << e.dump();
            // The type test comes first so that "text" and "level" are looked up only in log
            // events.
            if (e["type"] == "log" && !IsAllowedErrorLine(e)) {
                EXPECT_NE(e["level"], "error") << e.dump();
            }
        }
    }
}

TEST(HeadlessRunner, BadCommandLinesExitNonZeroWithOneLine) {
    TempDir dir;
    // Each file is broken in one way: a string where a number belongs, an unknown bot name, a
    // missing comma, and a misspelt key inside a nested object.
    std::ofstream(dir.path() / "bad.json") << R"({"GameConfig": {"NORMAL": {"maxNextBot": "many"}}})";
    std::ofstream(dir.path() / "typo.json") << R"({"BotConfig": {"meow": {"chasingSpeed": 9}}})";
    // The comma is missing right after the key's value, so the parser stops beside it. A message
    // that quoted the surrounding text would print that value, which the last check in the loop
    // looks for.
    std::ofstream(dir.path() / "broken-deployment.json") << R"({"sdkKey": "s3cr3t" "noAds": true})";
    std::ofstream(dir.path() / "typo-deployment.json") << R"({"simulation": {"remoteConfig": {"outcom": "never"}}})";
    // A regular file used as a parent folder, so that no trace file can be created beneath it.
    std::ofstream(dir.path() / "plain-file") << "not a folder";
    // Mistakes in the command line itself (exit code 2) point at --help; a file that cannot be
    // used (exit code 1) is named instead.
    const struct {
        std::string args;
        // Searched for anywhere in the output, so it needs only the part of the message that
        // identifies the mistake: the flag, the permitted range, or the offending file or key.
        std::string fragment;
        // The code also decides whether the help hint is expected, so a new case needs the right
        // one of the two kinds.
        int code;
    } cases[] = {
        {"--headless --scene Atlantis", "unknown scene 'Atlantis'", 2},
        {"--headless --bogus", "--bogus", 2},
        {"--headless --seconds -3", "--seconds", 2},
        // Numbers that would run no frame, run for days, or wrap into another seed.
        {"--headless --seconds 1e30", "--seconds: must be a number of seconds in (0, 86400]", 2},
        {"--headless --seconds nan", "--seconds: must be a number of seconds in (0, 86400]", 2},
        {"--headless --seconds inf", "(0, 86400]", 2},
        {"--headless --seconds 1e999", "(0, 86400]", 2},
        {"--headless --seconds 86400.5", "(0, 86400]", 2},
        {"--headless --seconds 0", "(0, 86400]", 2},
        {"--headless --seconds 2x", "(0, 86400]", 2},
        {"--headless --seed -1", "--seed: must be a whole number in [0, 2^64 - 1]", 2},
        {"--headless --seed 18446744073709551616", "[0, 2^64 - 1]", 2},
        {"--headless --seed 12345678901234567890123", "[0, 2^64 - 1]", 2},
        {"--headless --seed 1.5", "[0, 2^64 - 1]", 2},
        {"--headless --autopilot sleepwalk", "--autopilot", 2},
        {"--headless --bot 8", "--bot", 2},
        {"--headless --bot -2", "--bot", 2},
        {"--headless --bot two", "--bot", 2},
        {"--headless --trace-logs loud", "--trace-logs", 2},
        {"--describe-level Atlantis", "unknown level 'Atlantis'", 2},
        {"--headless --tuning " + (dir.path() / "missing.json").string(), "missing.json", 1},
        {"--headless --tuning " + (dir.path() / "bad.json").string(), "maxNextBot", 1},
        {"--headless --tuning " + (dir.path() / "typo.json").string(), "meow", 1},
        {"--headless --tuning " + dir.path().string(), "is a directory, not a file", 1},
        {"--headless --assets-dir " + dir.path().string(), "game_config.json", 1},
        {"--headless --trace " + (dir.path() / "plain-file" / "t.jsonl").string(), "cannot write the trace file", 1},
        {"--headless --config " + (dir.path() / "missing.json").string(), "missing.json", 1},
        {"--headless --config " + (dir.path() / "broken-deployment.json").string(), "not valid JSON at line 1", 1},
        {"--headless --config " + (dir.path() / "typo-deployment.json").string(), "\"outcom\"", 1},
        {"--headless --background-at 1", "--background-for", 2},
        {"--headless --background-for 1", "--background-at", 2},
        {"--headless --seconds 2 --background-at 2 --background-for 1", "--background-at", 2},
        {"--headless --background-at -1 --background-for 1", "--background-at", 2},
        {"--headless --background-at nan --background-for 1", "--background-at", 2},
        {"--headless --background-at 1 --background-for 0", "--background-for", 2},
        {"--headless --background-at 1 --background-for 100000", "--background-for", 2},
    };
    // One path serves all cases and nothing deletes it, so if a failed start did write it, each
    // later case would report it as well.
    const auto trace = dir.path() / "failed.jsonl";
    for (const auto& c : cases) {
        // A case that brings its own trace path must not get a second one. The space in the search
        // text matters: "--trace-logs loud" does not match and still receives the shared path.
        const bool tracing = c.args.find("--trace ") != std::string::npos;
        RunResult run =
            Facechase(c.args + " --data-dir " + dir.path().string() + (tracing ? "" : " --trace " + trace.string()));
        // The checks in this loop do not stop the test, so one run reports each case that went
        // wrong, and the arguments in the message tell which.
        EXPECT_EQ(run.exitCode, c.code) << c.args;
        EXPECT_EQ(LineCount(run.out), 1) << c.args << "\n" << run.out;
        EXPECT_NE(run.out.find(c.fragment), std::string::npos) << c.args << "\n" << run.out;
        // Comparing two booleans tests both sides: the hint must be present for code 2 and absent
        // for code 1.
        EXPECT_EQ(run.out.find("see facechase --help") != std::string::npos, c.code == 2) << c.args << "\n" << run.out;
        EXPECT_FALSE(std::filesystem::exists(trace)) << c.args << ": a failed start leaves no trace file";
        EXPECT_LT(run.out.size(), 200u) << "one short line: " << run.out;
        EXPECT_EQ(run.out.find("s3cr3t"), std::string::npos) << "a deployment secret was printed: " << run.out;
    }
}

TEST(HeadlessRunner, VersionPrintsOneLineAndExitsCleanly) {
    RunResult run = Facechase("--version");
    EXPECT_EQ(run.exitCode, 0);
    // The whole output is compared, so a log line before or after the version would fail the test
    // too.
    EXPECT_EQ(run.out, std::string("facechase ") + FACECHASE_VERSION + "\n");
}

TEST(HeadlessRunner, TheScreenshotPathIsCheckedBeforeTheRoundAndItsFoldersAreMade) {
    TempDir dir;
    // Stands where the second bad path needs a folder, which makes creating that folder
    // impossible.
    std::ofstream(dir.path() / "plain-file") << "not a folder";
    const auto trace = dir.path() / "trace.jsonl";
    const struct {
        std::filesystem::path shot;
        std::string reason;
    } bad[] = {
        {dir.path(), "it is a folder"},
        {dir.path() / "plain-file" / "shot.png", "cannot create its folder"},
    };
    for (const auto& c : bad) {
        // The round asked for is long and a trace is requested with it. The missing trace file
        // afterwards is the evidence that the path was refused before any of those 30 seconds ran.
        RunResult run = Facechase("--headless --seconds 30 --screenshot " + c.shot.string() + " --trace " +
                                  trace.string() + " --data-dir " + dir.path().string());
        EXPECT_EQ(run.exitCode, 1) << run.out;
        EXPECT_EQ(LineCount(run.out), 1) << run.out;
        EXPECT_NE(run.out.find("cannot write the screenshot " + c.shot.string() + ": " + c.reason), std::string::npos)
            << run.out;
        EXPECT_FALSE(std::filesystem::exists(trace)) << c.shot << ": the round should not have started";
    }

    // Neither "new" nor "folders" exists yet, so the run has to create both levels before it can
    // write the picture.
    const auto shot = dir.path() / "new" / "folders" / "shot.png";
    // Mesa keeps its allocations until exit, which LeakSanitizer would report.
    RunResult run = Facechase("--headless --seconds 0.5 --screenshot " + shot.string() + " --data-dir " +
                                  dir.path().string(),
                              "ASAN_OPTIONS=detect_leaks=0 ");
    ASSERT_EQ(run.exitCode, 0) << run.out;
    // Binary mode keeps the carriage return and line feeds of the signature from being translated
    // on platforms that do so.
    std::ifstream png(shot, std::ios::binary);
    // Starts as eight zero bytes. If the file is missing or too short, the read leaves some of
    // them in place and the comparison fails without a separate check.
    std::string signature(8, '\0');
    png.read(signature.data(), 8);
    EXPECT_EQ(signature, "\x89PNG\r\n\x1a\n");
}

TEST(HeadlessRunner, TheTraceCarriesLogLinesFromTheChosenLevel) {
    TempDir dir;
    // A broken navigation cache gives a warning and a broken settings store an error, on top of
    // the per-frame info lines of a finger on the screen.
    const std::string base =
        "--headless --scene Map3 --autopilot wander --seconds 1 --seed 2 --data-dir " + dir.path().string();
    // An intact first run has to come before breakData: it leaves the "navcache" folder and the
    // settings store behind, and iterating over a folder that does not exist would throw.
    ASSERT_EQ(Facechase(base).exitCode, 0);
    const auto breakData = [&] {
        for (const auto& entry : std::filesystem::directory_iterator(dir.path() / "navcache")) {
            // Opening the stream truncates the file, so the cache is replaced by these few bytes
            // and not merely damaged at its start.
            std::ofstream(entry.path(), std::ios::binary) << "broken";
        }
        std::ofstream(dir.path() / "settings.db", std::ios::binary) << "broken";
    };
    const struct {
        std::string flag;
        std::set<std::string> levels;
    } cases[] = {
        {"", {"warning", "error"}},
        {"--trace-logs info", {"info", "warning", "error"}},
        {"--trace-logs warning", {"warning", "error"}},
        {"--trace-logs error", {"error"}},
        {"--trace-logs none", {}},
    };
    for (const auto& c : cases) {
        // The damage is done again before each run, so a case does not depend on whether the
        // previous run repaired or rewrote the files.
        breakData();
        // The path is reused, so a run has to start its trace afresh. Info lines left over from an
        // earlier case would show up in the stricter cases after it and break their exact sets.
        const auto trace = dir.path() / "trace.jsonl";
        RunResult run = Facechase(base + " " + c.flag + " --trace " + trace.string());
        // Exit code 0 is part of the expectation: a broken cache and a broken store are reported,
        // and the round is played all the same.
        ASSERT_EQ(run.exitCode, 0) << c.flag << "\n" << run.out;
        std::set<std::string> levels;
        bool touchCount = false;
        for (const auto& e : ReadJsonLines(trace)) {
            if (e["type"] == "log") {
                // A set keeps which levels occurred and not how often. Comparing it whole catches
                // a level that leaked through as well as one that was wrongly dropped.
                levels.insert(e["level"].get<std::string>());
                // Accumulates over the trace, since one such line is enough. It shows that the
                // info lines of the touch input arrive, not just some info line.
                touchCount |= e["text"].get<std::string>().starts_with("Touch count");
            }
        }
        EXPECT_EQ(levels, c.levels) << c.flag;
        EXPECT_EQ(touchCount, c.levels.contains("info")) << c.flag;
    }
}

TEST(HeadlessRunner, TheLargestSeedIsAccepted) {
    TempDir dir;
    // The seed is 2^64 - 1, one below the value that the table of bad command lines expects to be
    // refused.
    RunResult run = Facechase("--headless --scene MainMenu --seconds 0.5 --seed 18446744073709551615 --data-dir " +
                              dir.path().string());
    ASSERT_EQ(run.exitCode, 0) << run.out;
    // Read back as a 64-bit unsigned integer on purpose. A double has 53 bits of precision and
    // would round this number up to 2^64, hiding a lost digit.
    EXPECT_EQ(SummaryOf(run.out)["seed"].get<std::uint64_t>(), 18446744073709551615ull);
}

TEST(HeadlessRunner, TuningOverridesAreAcceptedAndRunsRepeatForASeed) {
    TempDir dir;
    const auto overrides = dir.path() / "overrides.json";
    // Names just the values to change, one in each of two sections; the run must accept such a
    // partial document.
    std::ofstream(overrides) << R"({"GameConfig": {"NORMAL": {"maxNextBot": 5}}, "BotConfig": {"meo": {"chasingSpeed": 9}}})";
    // Each run starts from a fresh data folder: the first-time analytics memory of one run would
    // otherwise change the next.
    const std::string args = "--headless --seconds 1 --seed 9 --tuning " + overrides.string() + " --trace ";
    RunResult a = Facechase(args + (dir.path() / "a.jsonl").string() + " --data-dir " + (dir.path() / "a").string());
    RunResult b = Facechase(args + (dir.path() / "b.jsonl").string() + " --data-dir " + (dir.path() / "b").string());
    ASSERT_EQ(a.exitCode, 0) << a.out;
    // The outputs are compared as text, so neither the summary nor a log line may hold anything
    // that differs between two runs, such as the time taken or the name of the data folder.
    EXPECT_EQ(a.out, b.out);
    // Goes further than the summary: the same events, in the same order, with the same times and
    // values.
    EXPECT_EQ(ReadJsonLines(dir.path() / "a.jsonl"), ReadJsonLines(dir.path() / "b.jsonl"));
    // Folder "a" was not made by the test, so this also shows that the run creates its data folder
    // and that --data-dir decides where the settings go.
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "a" / "settings.db"));
}

TEST(HeadlessRunner, TheHordeExampleFillsTheLargestLevelWithAThousandNextbotsOnTheMesh) {
    TempDir dir;
    const std::string horde = (std::filesystem::path(FACECHASE_ASSETS_DIR) / "tuning/examples/horde.json").string();
    // A tenth of a second is six frames. The counts are about placing the crowd at the start, so a
    // longer round would only cost time.
    RunResult run =
        Facechase("--headless --scene BackDoor --seconds 0.1 --tuning " + horde + " --data-dir " + dir.path().string());
    ASSERT_EQ(run.exitCode, 0) << run.out;
    EXPECT_EQ(run.summary["bots"], 1000);
    EXPECT_EQ(run.summary["bots_on_mesh"], 1000) << "the crowd must hold the whole horde";
}

TEST(HeadlessRunner, AHordeTooLargeOrOutsideAHeadlessRunIsRefusedWithOneLine) {
    TempDir dir;
    const struct {
        const char* overrides;
        const char* flags;
        const char* fault;
    } cases[] = {
        {R"({"GameConfig": {"NORMAL": {"numNextBotAtStart": 5000}}})", "--headless",
         R"("GameConfig": "NORMAL": "numNextBotAtStart" must be in 0..1200, got 5000)"},
        // Refused before any window would open.
        {R"({"GameConfig": {"NORMAL": {"maxNextBot": 1001}}})", "",
         R"("GameConfig": "NORMAL": "maxNextBot" must be in 0..50, got 1001)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.overrides);
        const auto file = dir.path() / "horde.json";
        // Both cases write the same file name; opening the stream truncates it, so nothing of the
        // previous overrides remains.
        std::ofstream(file) << c.overrides;
        RunResult run = Facechase(std::string(c.flags) + " --scene BackDoor --seconds 0.1 --tuning " + file.string() +
                                  " --data-dir " + dir.path().string());
        EXPECT_EQ(run.exitCode, 1);
        // Equality with the entire output covers the line count and shows that nothing was logged
        // before the refusal. The message leads with the file's path, then the chain of keys down
        // to the value.
        EXPECT_EQ(run.out, "facechase: " + file.string() + ": " + c.fault + "\n");
    }
}

TEST(HeadlessRunner, TheBotOptionPicksTheRoundsMonster) {
    TempDir dir;
    // Each value gets a data folder of its own, so nothing saved by one run can influence the
    // monster of the next.
    for (const std::string bot : {"0", "5"}) {
        RunResult run = Facechase("--headless --scene Map3 --seconds 1 --seed 2 --bot " + bot + " --data-dir " +
                                  (dir.path() / bot).string());
        ASSERT_EQ(run.exitCode, 0) << run.out;
        // The comma after the number ends the match: without it, looking for 5 would also accept
        // 50. The search works on the raw text and so relies on the summary being printed without
        // spaces.
        EXPECT_NE(run.out.find("\"monster\":" + bot + ","), std::string::npos) << run.out;
    }
    // Minus one is the one negative value the option takes; the table of bad command lines has -2
    // and 8 refused.
    RunResult random = Facechase("--headless --scene Map3 --seconds 1 --seed 2 --bot -1 --data-dir " +
                                 (dir.path() / "random").string());
    ASSERT_EQ(random.exitCode, 0) << random.out;
    EXPECT_EQ(random.out.find("\"monster\":-1"), std::string::npos) << "the first nextbot picks one: " << random.out;
}

TEST(HeadlessRunner, TheWanderingAutopilotPlaysTheLevelThroughTheHud) {
    TempDir dir;
    // Without allies, who would bring the nextbots this way.
    RunResult run = Facechase("--headless --scene BackDoor --autopilot wander --seconds 20 --seed 3 --tuning " +
                              std::string(FACECHASE_ASSETS_DIR) + "/tuning/examples/no_allies.json --data-dir " +
                              dir.path().string());
    ASSERT_EQ(run.exitCode, 0) << run.out;
    auto summary = SummaryOf(run.out);
    EXPECT_EQ(summary["player_alive"], true);
    // Full health after 20 seconds means that the walk was not cut short or disturbed by a hit, so
    // the distance below is that of an unhindered player.
    EXPECT_FLOAT_EQ(summary["player_health"].get<float>(), 100.0f);
    EXPECT_EQ(summary["player_pos"].size(), 3u);
    // Over 20 seconds this asks for an average of more than 1.5 units a second, which standing
    // still or being stuck against a wall for long would not reach.
    EXPECT_GT(summary["distance_walked"].get<float>(), 30.0f) << "it walks, at about walking speed";
}

TEST(HeadlessRunner, DescribeLevelPrintsTheLevelAsLoaded) {
    TempDir dir;
    for (const char* name : {"Map3", "BackDoor", "OldSchool"}) {
        RunResult run = Facechase(std::string("--describe-level ") + name + " --data-dir " + dir.path().string());
        ASSERT_EQ(run.exitCode, 0) << run.out;
        // The complete output is parsed, not just its last line. A trailing newline is fine, but a
        // log line in front would make the parse throw.
        auto line = nlohmann::json::parse(run.out);
        EXPECT_EQ(line["name"], name);
        for (const char* key : {"navPolygons", "walkableArea", "botSpawnPoints", "coinSpawnPoints", "specialAreas",
                                "doors", "multiFloor", "secondFloorY", "bottomLeft", "topRight", "loadMilliseconds"}) {
            // Presence is tested before the values are read below, because operator[] on this
            // non-const object would silently add a missing key as null.
            EXPECT_TRUE(line.contains(key)) << name << " lacks " << key;
        }
        EXPECT_GT(line["navPolygons"].get<int>(), 10);
        // The comparison demands true for OldSchool and false for the other two.
        EXPECT_EQ(line["multiFloor"], std::string(name) == "OldSchool");
    }
}

TEST(HeadlessRunner, ABrokenLevelFileStopsTheLoadWithItsMessage) {
    TempDir dir;
    std::ifstream shipped(std::filesystem::path(FACECHASE_ASSETS_DIR) / "levels" / "Map3.json");
    const nlohmann::json original = nlohmann::json::parse(shipped);
    const struct {
        const char* key;
        nlohmann::json value;
        std::string message;
    } cases[] = {
        {"coinSpawnPoints", nlohmann::json::array({{0, 0, 0}}),
         "Map3.json: coinSpawnPoints: needs at least 10 coin spawn points, has 1"},
        {"name", "BackDoor", "Map3.json: name: must be \"Map3\", the level it is loaded as, not \"BackDoor\""},
    };
    for (const auto& c : cases) {
        // Each case starts from an untouched copy. Otherwise the single coin point of the first
        // case would still be there in the second, and its message could appear in place of the
        // one about the name.
        nlohmann::json level = original;
        level[c.key] = c.value;
        std::ofstream(dir.path() / "Map3.json") << level.dump();
        // Playing a level and describing it must both report the fault, with the same message.
        for (const std::string& args : {std::string("--headless --scene Map3"), std::string("--describe-level Map3")}) {
            RunResult run =
                Facechase(args + " --levels-dir " + dir.path().string() + " --data-dir " + dir.path().string());
            // Only failure is required here, without naming a code, since the message is what this
            // test pins down.
            EXPECT_NE(run.exitCode, 0) << args;
            EXPECT_EQ(LineCount(run.out), 1) << run.out;
            EXPECT_NE(run.out.find(c.message), std::string::npos) << run.out;
        }
    }
}

TEST(HeadlessRunner, RoundsReplayTheLevelAsRetriesOnTheSameRecord) {
    TempDir dir;
    const auto trace = dir.path() / "rounds.jsonl";
    // Without allies, whose chases would end and restart the interception clock.
    RunResult run = Facechase("--headless --scene BackDoor --rounds 2 --seconds 40 --seed 1 --trace " + trace.string() +
                              " --tuning " FACECHASE_ASSETS_DIR "/tuning/examples/no_allies.json --data-dir " +
                              dir.path().string());
    ASSERT_EQ(run.exitCode, 0) << run.out;
    std::vector<nlohmann::json> summaries;
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);) {
        // SummaryOf would give just the last summary, so the lines are sorted by their first
        // character to collect one for each round.
        if (line.starts_with('{')) { // the rest is stderr's log lines
            summaries.push_back(nlohmann::json::parse(line));
        }
    }
    // Stops here on a wrong count, as the loop below indexes both entries.
    ASSERT_EQ(summaries.size(), 2u) << run.out;
    for (int round = 1; round <= 2; ++round) {
        // Rounds are numbered from 1 and the vector from 0, hence the shift. Each round runs its
        // full 40 x 60 = 2400 frames.
        EXPECT_EQ(summaries[round - 1]["round"], round);
        EXPECT_EQ(summaries[round - 1]["frames"], 2400);
    }
    // Each round loads the level and, 30 s (NORMAL's threshold) into it with no chase ended, the
    // nextbots start going for the player: the first round as the retry.
    std::vector<std::pair<double, double>> interceptions; // round start, moment
    // Holds the time of the latest scene load while the trace is read in order, so an interception
    // is paired with the round it happened in.
    double roundStart = -1.0;
    for (const auto& e : ReadJsonLines(trace)) {
        if (e["type"] == "scene_loaded") {
            roundStart = e["t"].get<double>();
        } else if (e["type"] == "interception") {
            EXPECT_EQ(e["threshold"], 30.0) << e.dump();
            interceptions.emplace_back(roundStart, e["t"].get<double>());
        }
    }
    ASSERT_EQ(interceptions.size(), 2u);
    // Two interceptions in one round would share their start, so different starts prove that the
    // retry had its own.
    EXPECT_NE(interceptions[0].first, interceptions[1].first) << "one in each round";
    for (const auto& [start, moment] : interceptions) {
        // The tolerance of 0.05 s is three frames at 60 frames a second.
        EXPECT_NEAR(moment - start, 30.0, 0.05);
    }
}

// The level file is read inside the scene build for --describe-level, so a fault the reader
// throws on reaches the engine's build guard.
TEST(HeadlessRunner, ALevelWithANumberPastADoubleIsAFailedLoadNotAnAbort) {
    TempDir dir;
    std::ifstream shipped(std::filesystem::path(FACECHASE_ASSETS_DIR) / "levels" / "Map3.json");
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::string text((std::istreambuf_iterator<char>(shipped)), std::istreambuf_iterator<char>());
    const std::string key = "\"secondFloorY\":";
    const std::size_t at = text.find(key);
    // Must stop the test: adding the key's length to npos would wrap round to a small offset and
    // the insertion would damage some other part of the file.
    ASSERT_NE(at, std::string::npos);
    // Turns "secondFloorY": v into "secondFloorY": 1e999, "x": v, which is still well-formed JSON,
    // so the number is its only fault. The edit is made on the text because a parsed document
    // could not hold a value beyond a double's range of about 1.8e308.
    text.insert(at + key.size(), " 1e999, \"x\":");
    std::ofstream(dir.path() / "Map3.json") << text;
    RunResult run = Facechase("--describe-level Map3 --levels-dir " + dir.path().string() + " --data-dir " +
                              dir.path().string());
    // Exactly 1, so that a process ended by an uncaught exception does not pass as a failed load.
    EXPECT_EQ(run.exitCode, 1) << run.out;
    EXPECT_EQ(LineCount(run.out), 1) << run.out;
    EXPECT_NE(run.out.find("Map3"), std::string::npos) << run.out;
}

namespace {

// The log lines of a trace: level and text.
std::vector<std::pair<std::string, std::string>> LogLines(const std::filesystem::path& trace) {
    std::vector<std::pair<std::string, std::string>> lines;
    for (const auto& e : ReadJsonLines(trace)) {
        if (e["type"] == "log") {
            // Level and text are converted to strings and keep the order of the trace. A log event
            // whose level or text is not a string would throw here.
            lines.emplace_back(e["level"], e["text"]);
        }
    }
    return lines;
}

// The level must match exactly, while the fragment may stand anywhere in the text. The result is a
// number and not a yes or no, so that tests can ask for exactly one line.
int Lines(const std::vector<std::pair<std::string, std::string>>& lines, const std::string& level,
          const std::string& fragment) {
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const auto& l) {
        return l.first == level && l.second.find(fragment) != std::string::npos;
    }));
}

} // namespace

TEST(HeadlessRunner, TheSoundPoolLoadsEveryEffectWhereverTheAssetsComeFrom) {
    TempDir dir;
    const std::filesystem::path generated = std::filesystem::path(GameAssets::GeneratedDir()) / "streaming-assets";
    std::map<std::string, std::vector<std::uint8_t>> all;
    for (const std::string& name : SoundManager().EffectNames()) {
        // The key is the entry's path inside the archive, so the zip built from this map holds the
        // effects beneath "assets/".
        all["assets/" + name] = soundfiles::Read(generated / name);
        // An unreadable source file would otherwise end up as an empty entry and surface later as
        // a puzzling load error.
        ASSERT_FALSE(all["assets/" + name].empty()) << name;
    }
    // Ties the table to the game's list of effects. When an effect is added, this number, the
    // counts in the cases and the "of 23 effects" text have to change together.
    ASSERT_EQ(all.size(), 23u);
    ASSERT_TRUE(soundfiles::WriteZip(dir.path() / "full" / "main.1.facechase.obb", all));
    // Holds a single effect, so the run must load 1 and report 23 - 1 = 22 errors. An expansion
    // file that exists is thus the only source, with no falling back to the folder for what it
    // lacks.
    ASSERT_TRUE(soundfiles::WriteZip(dir.path() / "partial" / "main.1.facechase.obb",
                                     {{"assets/click.mp3", all.at("assets/click.mp3")}}));
    struct Case {
        std::string flags;
        int loaded;
        // Counts errors for single effects. Without a bridge there are none of these, since the
        // one pool error takes their place.
        int loadErrors;
        int poolErrors; // "android.media.SoundPool == null"
    };
    const Case cases[] = {
        {"", 23, 0, 0},
        {"--rounds 2", 23, 0, 0}, // the retry's scene keeps the pool
        {"--expansion-dir " + (dir.path() / "full").string(), 23, 0, 0},
        {"--expansion-dir " + (dir.path() / "partial").string(), 1, 22, 0},
        {"--expansion-dir " + (dir.path() / "nothing-here").string(), 23, 0, 0}, // no file: the folder assets
        {"--bridge none", 0, 0, 1},
    };
    for (const Case& c : cases) {
        const auto trace = dir.path() / "trace.jsonl";
        // The info level is needed because the line with the number of loaded effects is an info
        // line.
        RunResult run = Facechase("--headless --seconds 1 --trace-logs info --trace " + trace.string() +
                                  " --data-dir " + dir.path().string() + " " + c.flags);
        ASSERT_EQ(run.exitCode, 0) << c.flags << "\n" << run.out;
        const auto lines = LogLines(trace);
        // Exactly one such line, also with two rounds: a second would mean that the retry loaded
        // the pool again.
        EXPECT_EQ(Lines(lines, "info", "SoundManager: " + std::to_string(c.loaded) + " of 23 effects"), 1) << c.flags;
        EXPECT_EQ(Lines(lines, "error", "AudioPlayer Load "), c.loadErrors) << c.flags;
        EXPECT_EQ(Lines(lines, "error", "android.media.SoundPool == null"), c.poolErrors) << c.flags;
        if (c.loadErrors == 0 && c.poolErrors == 0) {
            // In a run where the sounds load, the service's success line must account for all the
            // error lines there are.
            EXPECT_EQ(Lines(lines, "error", ""), Lines(lines, "error", "Korvane Initialized!")) << c.flags;
        }
    }
}

TEST(HeadlessRunner, AScriptedBackgroundPausesTheAppWithNoFramesAndShowsInTheRealTime) {
    TempDir dir;
    const auto trace = dir.path() / "background.jsonl";
    RunResult run = Facechase("--headless --scene Map3 --seconds 3 --seed 2 --background-at 1 --background-for 2.5 "
                              "--trace " + trace.string() + " --data-dir " + dir.path().string() +
                              NoAppOpenAdConfig(dir.path()));
    ASSERT_EQ(run.exitCode, 0) << run.out;
    const auto summary = SummaryOf(run.out);
    // 3 x 60 frames, as many as without the interruption.
    EXPECT_EQ(summary["frames"], 180) << "the background comes on top of the round";
    // Game time is the round's frames but those under the fresh device's tutorial.
    const double tutorial = FrozenSeconds(ReadJsonLines(trace));
    // Makes sure that the tutorial really froze the round, so the subtraction below is put to the
    // test and is not one of zero.
    EXPECT_GT(tutorial, 0.0);
    EXPECT_NEAR(summary["game_seconds"].get<double>(), 3.0 - tutorial, 1e-3);
    // The background on top of the round, and any full-screen ad's own pause besides.
    const double adPause = summary["paused_seconds"].get<double>() - summary["background_seconds"].get<double>();
    // 3 seconds of round plus 2.5 in the background make 5.5.
    EXPECT_NEAR(summary["real_seconds"].get<double>(), 5.5 + adPause, 1e-3);
    EXPECT_NEAR(summary["background_seconds"].get<double>(), 2.5, 1e-3);

    std::vector<nlohmann::json> pauses;
    for (const auto& e : ReadJsonLines(trace)) {
        if (e["type"] == "app_pause") {
            pauses.push_back(e);
        }
    }
    // One pause and one resume. A third event would mean that something else paused the app, and
    // the indexes below would no longer mean what they say.
    ASSERT_EQ(pauses.size(), 2u);
    EXPECT_EQ(pauses[0]["paused"], true);
    EXPECT_EQ(pauses[0]["reason"], "background");
    EXPECT_EQ(pauses[1]["paused"], false);
    // One second into the round at 60 frames a second.
    EXPECT_EQ(pauses[0]["frame"], 60);
    EXPECT_EQ(pauses[1]["frame"], 60) << "no frame ran in between";
    EXPECT_EQ(pauses[0]["t"], pauses[1]["t"]) << "nor did game time pass";
}
