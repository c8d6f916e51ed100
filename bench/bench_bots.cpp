// The cost of one whole headless frame on the largest level with 10, 50 and 200 nextbots hunting
// a wandering player, alone or among the shipped number of allies (kept alive, fleeing): median
// and 99th percentile, and per nextbot.
// Targets: 40 us for 10 among the allies; the 99th percentile within 1.3x the median at 10, 50 and 200.
//
// A run repeats exactly for its seed, so frame k is the same work in every run. The same frames are
// played five times and each frame keeps its best time: what is left of the tail is the game's
// own (path requests, sight rays, spawns), not the machine's other work. The single run's figures
// are reported beside them.
//
// The work of a frame also drifts over the run as nextbots gather round the immune player, so the
// run's p99 over its median mixes the drift with spikes. p99_over_local_median holds each frame
// against the median of the two seconds around it: the spikes alone.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "bench/BackDoorChase.h"

namespace {

constexpr int RUNS = 5;

// The 99th percentile of each frame over the median of the frames within `half` of it.
double P99OverLocalMedian(const std::vector<double>& frames, std::size_t half) {
    std::vector<double> ratios;
    std::vector<double> window;
    ratios.reserve(frames.size());
    for (std::size_t k = 0; k < frames.size(); ++k) {
        const std::size_t lo = k > half ? k - half : 0;
        const std::size_t hi = std::min(frames.size(), k + half + 1);
        window.assign(frames.begin() + static_cast<std::ptrdiff_t>(lo), frames.begin() + static_cast<std::ptrdiff_t>(hi));
        std::nth_element(window.begin(), window.begin() + static_cast<std::ptrdiff_t>(window.size() / 2), window.end());
        ratios.push_back(frames[k] / window[window.size() / 2]);
    }
    return SpreadOf(std::move(ratios)).p99;
}

void BM_FrameWithNextbots(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const int frames = static_cast<int>(state.range(1));
    const int allies = static_cast<int>(state.range(2));
    std::vector<double> best;
    std::vector<double> first;
    for (auto _ : state) {
        best = BestFrameTimes(count, allies, frames, RUNS, &first);
    }
    if (best.empty()) {
        state.SkipWithError("the crowd could not hold every nextbot and ally");
        return;
    }
    const Spread work = SpreadOf(best);
    const Spread single = SpreadOf(first);
    state.counters["median_us"] = work.median;
    state.counters["p99_us"] = work.p99;
    state.counters["p99_over_median"] = work.p99 / work.median;
    state.counters["per_bot_us"] = work.median / count;
    state.counters["share_of_16.7ms"] = work.median / 16700.0;
    state.counters["p99_over_local_median"] = P99OverLocalMedian(best, 60);
    state.counters["single_run_median_us"] = single.median;
    state.counters["single_run_p99_over_median"] = single.p99 / single.median;
}

} // namespace

// About a minute and a half of play at each size (less with 200, whose frames are long); the last
// argument is the number of allies, 4 as shipped in allies.json.
BENCHMARK(BM_FrameWithNextbots)
    ->ArgNames({"bots", "frames", "allies"})
    ->Args({10, 6000, 0})
    ->Args({10, 6000, 4})
    ->Args({50, 6000, 0})
    ->Args({50, 6000, 4})
    ->Args({200, 2400, 0})
    ->Args({200, 2400, 4})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_MAIN();
