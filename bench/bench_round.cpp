// The cost of one whole headless frame of a round on a real level: input, UI, physics steps,
// the player's frame, the autopilot, navigation, routines and clean-up.
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/level/LevelLibrary.h"
#include "game/level/WorldSystems.h"
#include "game/player/Autopilot.h"
#include "game/player/SC_FPSController.h"
#include "game/scenes/GameScenes.h"
#include "game/state/GameData.h"
#include "game/state/TuningAssets.h"

namespace {

// Seed 7 and the reset selections give the runs of all three levels the same starting point. One
// benchmark iteration is one simulated frame of 1/60 s.
void BM_RoundFrame(benchmark::State& state, const char* level) {
    engine::Log::MuteStderr(true);
    engine::Random::InitState(7);
    GameData::ResetSelections();
    auto tuning = TuningAssets::Load(std::filesystem::path(FACECHASE_ASSETS_DIR) / "tuning");
    // Hands out a raw pointer into what `tuning` owns, so `tuning` has to outlive the engine that
    // runs in the block below.
    TuningAssets::SetShared(tuning.value().get());
    LevelLibrary::Configure(std::filesystem::path(FACECHASE_ASSETS_DIR) / "levels");
    {
        engine::Engine engine;
        WorldSystems systems(engine);
        engine.scenes().SetBuildList(GameBuildList());
        engine.LoadSceneNow(level);
        SC_FPSController* player = SC_FPSController::instance.get();
        auto& pilot = player->sceneObject().AddComponent<Autopilot>();
        pilot.mode = Autopilot::Mode::Wander;
        pilot.joystick = player->joystick;
        // Untimed: 120 frames of 1/60 s are 2 simulated seconds, which keeps the cost of the first
        // frames after loading out of the measurement.
        for (int i = 0; i < 120; ++i) {
            engine.Frame(1.0f / 60.0f);
        }
        for (auto _ : state) {
            engine.Frame(1.0f / 60.0f);
        }
    }
    // The engine ended with the block above. Clearing the pointer before `tuning` is released on
    // return keeps it from dangling.
    TuningAssets::SetShared(nullptr);
}

} // namespace

BENCHMARK_CAPTURE(BM_RoundFrame, Map3, "Map3")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_RoundFrame, BackDoor, "BackDoor")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_RoundFrame, OldSchool, "OldSchool")->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
