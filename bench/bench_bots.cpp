// The cost of one whole headless frame on the largest level with 10, 50 and 200 nextbots hunting
// a wandering player: median and 99th percentile over many frames, and per nextbot.
// Targets: 0.15 ms for 10, 0.48 ms for 50, 2.5 ms for 200; the 99th percentile within 1.5x the median.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/bots/BotManager.h"
#include "game/level/LevelLibrary.h"
#include "game/level/WorldSystems.h"
#include "game/player/Autopilot.h"
#include "game/player/SC_FPSController.h"
#include "game/scenes/GameScenes.h"
#include "game/state/GameData.h"
#include "game/state/TuningAssets.h"

namespace {

void BM_FrameWithNextbots(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    engine::Log::MuteStderr(true);
    engine::Random::InitState(11);
    GameData::ResetSelections();
    auto tuning = TuningAssets::Load(std::filesystem::path(FACECHASE_ASSETS_DIR) / "tuning");
    TuningAssets::SetShared(tuning.value().get());
    LevelLibrary::Configure(std::filesystem::path(FACECHASE_ASSETS_DIR) / "levels");
    std::vector<double> frames;
    {
        engine::Engine engine;
        WorldSystems systems(engine);
        engine.scenes().SetBuildList(GameBuildList());
        engine.LoadSceneNow("BackDoor"); // the largest walkable area
        SC_FPSController* player = SC_FPSController::instance.get();
        player->isImmortal = true; // the round must outlast the measurement
        auto& pilot = player->sceneObject().AddComponent<Autopilot>();
        pilot.mode = Autopilot::Mode::Wander;
        pilot.joystick = player->joystick;
        BotManager* manager = BotManager::instance.get();
        manager->SetEnabled(false); // we spawn the number asked for, all at once
        for (int i = 0; i < count; ++i) {
            manager->SpawnBot(false, true);
        }
        for (int i = 0; i < 300; ++i) {
            engine.Frame(1.0f / 60.0f);
        }
        for (auto _ : state) {
            const auto start = std::chrono::steady_clock::now();
            engine.Frame(1.0f / 60.0f);
            frames.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
        }
    }
    TuningAssets::SetShared(nullptr);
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
