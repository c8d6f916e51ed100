// Load time of each level as a round sees it: parse the file, build colliders, meshes and
// markers, and build the navigation mesh (no cache). The target is 150 ms a level.
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/level/LevelLibrary.h"
#include "game/level/WorldSystems.h"
#include "game/scenes/GameScenes.h"

namespace {

void BM_LoadLevel(benchmark::State& state, const char* name) {
    engine::Log::MuteStderr(true);
    engine::Engine engine;
    WorldSystems systems(engine);
    engine.scenes().SetBuildList(GameBuildList());
    for (auto _ : state) {
        LevelLibrary::Configure(std::filesystem::path(FACECHASE_ASSETS_DIR) / "levels");
        engine.LoadSceneNow(name);
        if (!LevelLibrary::lastError().empty()) {
            state.SkipWithError(LevelLibrary::lastError().c_str());
            break;
        }
    }
}

} // namespace

BENCHMARK_CAPTURE(BM_LoadLevel, Map3, "Map3")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadLevel, BackDoor, "BackDoor")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadLevel, OldSchool, "OldSchool")->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
