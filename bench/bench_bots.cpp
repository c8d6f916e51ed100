// The cost of one whole headless frame on the largest level with 10, 50 and 200 nextbots hunting
// a wandering player: median and 99th percentile over many frames, and per nextbot.
// Targets: 0.15 ms for 10, 0.48 ms for 50, 2.5 ms for 200; the 99th percentile within 1.5x the median.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "bench/BackDoorChase.h"

namespace {

void BM_FrameWithNextbots(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    std::vector<double> frames;
    {
        BackDoorChase chase(count);
        for (auto _ : state) {
            const auto start = std::chrono::steady_clock::now();
            chase.engine.Frame(BackDoorChase::FRAME);
            frames.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
        }
    }
    std::sort(frames.begin(), frames.end());
    const double median = frames[frames.size() / 2];
    const double p99 = frames[std::min(frames.size() - 1, frames.size() * 99 / 100)];
    state.counters["median_us"] = median;
    state.counters["p99_us"] = p99;
    state.counters["p99_over_median"] = p99 / median;
    state.counters["per_bot_us"] = median / count;
    state.counters["share_of_16.7ms"] = median / 16700.0;
}

} // namespace

BENCHMARK(BM_FrameWithNextbots)->Arg(10)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond)->MinTime(3.0);
BENCHMARK_MAIN();
