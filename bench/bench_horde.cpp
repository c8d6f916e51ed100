// The cost of one whole headless frame on the largest level with a horde: 100, 200, 400 and 1,000
// nextbots hunting a wandering player. Median and per nextbot; the 400 row also gives the added
// cost per nextbot from 100 to 400 (its median minus the 100 row's, over 300).
// Targets: the added cost per nextbot from 100 to 400 within 1.3x the cost per nextbot at 100;
// 1,000 nextbots at most 8 ms a frame.
//
// As in bench_bots, the same frames are played a few times and each keeps its best time, so the
// figures are the game's own work, not the machine's. Fewer frames at the large counts keep a run
// within a minute or two.
#include <benchmark/benchmark.h>

#include <map>
#include <vector>

#include "bench/BackDoorChase.h"

namespace {

constexpr int RUNS = 3;

// Medians by count, for the added cost of a later, larger row.
std::map<int, double> medians;

void BM_Horde(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const int frames = static_cast<int>(state.range(1));
    std::vector<double> best;
    for (auto _ : state) {
        best = BestFrameTimes(count, 0, frames, RUNS);
    }
    if (best.empty()) {
        state.SkipWithError("the crowd could not hold the horde");
        return;
    }
    const double median = SpreadOf(best).median;
    medians[count] = median;
    state.counters["median_us"] = median;
    state.counters["per_bot_us"] = median / count;
    state.counters["share_of_16.7ms"] = median / 16700.0;
    // From the 100 row, run before this one.
    if (auto base = medians.find(100); base != medians.end() && count > 100) {
        const double added = (median - base->second) / (count - 100);
        state.counters["added_per_bot_from_100_us"] = added;
        state.counters["added_over_per_bot_at_100"] = added / (base->second / 100.0);
    }
}

} // namespace

// Rows in rising order: the later ones read the 100 row's median.
BENCHMARK(BM_Horde)
    ->ArgNames({"bots", "frames"})
    ->Args({100, 1200})
    ->Args({200, 900})
    ->Args({400, 600})
    ->Args({1000, 300})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_MAIN();
