// Headless throughput: a whole 600 s round of the facechase executable, as a balance sweep runs
// it, on each level, reported as times real time (round seconds per wall second; the target is
// 1,500x on one core). The round has six nextbots from the start
// (assets/tuning/examples/six_bots.json) and a living player: the flee autopilot, which takes the
// revival after every death, so the player is alive at the end and the run never freezes on the
// game-over panel. Each timed run starts on a fresh settings store with the navigation cache a first,
// untimed run has built. Pin it to one core: taskset -c N build/release/bench/bench_throughput
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct Run {
    bool ok = false;
    nlohmann::json summary;
};

// Runs the executable and keeps the last JSON line of its stdout, the summary.
Run Facechase(const std::string& args) {
    const std::string command = std::string(FACECHASE_BINARY) + " " + args + " 2>/dev/null";
    Run run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        return run;
    }
    std::string out;
    std::array<char, 4096> buffer{};
    while (std::size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) {
        out.append(buffer.data(), n);
    }
    const int status = pclose(pipe);
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with('{')) {
            run.summary = nlohmann::json::parse(line, nullptr, false);
        }
    }
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0 && run.summary.is_object();
    return run;
}

// What makes the run the measured round: six nextbots, the player alive and playing.
std::string Fault(const nlohmann::json& summary) {
    if (summary.value("bots", 0) != 6) {
        return "the round did not have 6 nextbots";
    }
    if (!summary.value("player_alive", false) || !summary["panel"].is_null()) {
        return "the player was not alive and playing at the end";
    }
    return {};
}

void BM_HeadlessRound(benchmark::State& state, const char* level) {
    const std::filesystem::path work =
        std::filesystem::temp_directory_path() / ("facechase-throughput-" + std::to_string(getpid()));
    const std::filesystem::path warm = work / "warm";
    const std::filesystem::path fresh = work / "fresh";
    const std::string round = std::string("--headless --scene ") + level +
                              " --seed 1 --autopilot flee --on-death revive --tuning " +
                              FACECHASE_ASSETS_DIR + "/tuning/examples/six_bots.json";
    if (!Facechase(round + " --seconds 1 --data-dir " + warm.string()).ok) {
        state.SkipWithError("the warm-up run failed");
        return;
    }
    double roundSeconds = 0.0;
    double wallSeconds = 0.0;
    for (auto _ : state) {
        std::filesystem::remove_all(fresh);
        std::filesystem::create_directories(fresh);
        std::filesystem::copy(warm / "navcache", fresh / "navcache", std::filesystem::copy_options::recursive);
        const auto started = std::chrono::steady_clock::now();
        const Run run = Facechase(round + " --seconds 600 --data-dir " + fresh.string());
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        state.SetIterationTime(seconds);
        wallSeconds += seconds;
        if (!run.ok) {
            state.SkipWithError("the round failed");
            break;
        }
        if (const std::string fault = Fault(run.summary); !fault.empty()) {
            state.SkipWithError(fault.c_str());
            break;
        }
        roundSeconds += run.summary.value("frames", 0.0) / 60.0; // 60 frames a round second
    }
    std::filesystem::remove_all(work);
    state.counters["x_real_time"] = wallSeconds > 0.0 ? roundSeconds / wallSeconds : 0.0;
}

} // namespace

BENCHMARK_CAPTURE(BM_HeadlessRound, Map3, "Map3")->UseManualTime()->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_HeadlessRound, BackDoor, "BackDoor")->UseManualTime()->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_HeadlessRound, OldSchool, "OldSchool")->UseManualTime()->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
