// The frame loop's own cost: one frame with 10,000 components that do nothing.
// "Idle" components override no per-frame hook; "ticking" ones have an empty Update, the
// worst case for the loop itself. The target is 0.1 ms a frame for the idle set.
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {

class IdleComponent : public Component {};

class TickingComponent : public Component {
public:
    int ticks = 0;
    void Update() override { benchmark::DoNotOptimize(++ticks); }
};

template <typename T> void FrameWith(benchmark::State& state) {
    Log::MuteStderr(true);
    Engine engine;
    engine.scenes().SetBuildList({{"Bench", nullptr}});
    engine.LoadSceneNow("Bench");
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        CreateObject("c" + std::to_string(i)).AddComponent<T>();
    }
    engine.Frame(1.0f / 60.0f); // starts them
    for (auto _ : state) {
        engine.Frame(1.0f / 60.0f);
    }
}

void BM_FrameIdleComponents(benchmark::State& state) { FrameWith<IdleComponent>(state); }
void BM_FrameTickingComponents(benchmark::State& state) { FrameWith<TickingComponent>(state); }

} // namespace

BENCHMARK(BM_FrameIdleComponents)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameTickingComponents)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
