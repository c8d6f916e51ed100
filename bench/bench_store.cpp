/*
 * Measures how long a settings store takes to write a hundred changed values to disk, for a small
 * and a larger store. Each run fills a store in its own temporary directory and saves it once
 * untimed, so the timed rounds cost only the changes and their commit.
 */
#include "engine/core/Log.h"
#include "engine/store/SettingsStore.h"

#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

fs::path MakeTempDir() {
    // The process id and a random number keep runs that overlap or repeat from sharing a
    // directory.
    std::random_device seed;
    fs::path dir = fs::temp_directory_path() /
                   ("facechase-bench-store-" + std::to_string(getpid()) + "-" + std::to_string(seed()));
    fs::create_directories(dir);
    return dir;
}

// A save as the game does it at a checkpoint: 100 changed keys of mixed types in a store of
// range(0) keys, committed to a real file.
void SaveHundredChangedKeys(benchmark::State& state) {
    const int storeKeys = static_cast<int>(state.range(0));
    const fs::path dir = MakeTempDir();
    {
        engine::SettingsStore store(dir / "settings.db");
        std::vector<std::string> keys;
        for (int i = 0; i < storeKeys; ++i) {
            keys.push_back("options.key." + std::to_string(i));
            store.SetInt(keys.back(), i);
        }
        if (!store.Save()) {
            state.SkipWithError("initial save failed");
        }
        int round = 0;
        for (auto _ : state) {
            ++round;
            for (int i = 0; i < 100; ++i) {
                // Each round moves on to the next hundred keys and wraps: with 5000 keys round 1
                // writes 100 to 199 and round 50 writes 0 to 99, while with 100 keys each round
                // writes them all.
                const std::string& key = keys[static_cast<size_t>((round * 100 + i) % storeKeys)];
                switch (i % 3) {
                case 0:
                    store.SetInt(key, round);
                    break;
                case 1:
                    store.SetFloat(key, static_cast<float>(round) * 0.5f);
                    break;
                default:
                    store.SetString(key, "value-" + std::to_string(round));
                    break;
                }
            }
            if (!store.Save()) {
                state.SkipWithError("save failed");
                // Reporting the error does not leave the loop by itself.
                break;
            }
        }
    }
    // The store's scope has closed by here, so its files can go. The error code overload keeps a
    // failed clean-up from throwing.
    std::error_code ec;
    fs::remove_all(dir, ec);
}

} // namespace

// Wall-clock time counts here because waiting for the disk uses no CPU time.
BENCHMARK(SaveHundredChangedKeys)->Arg(100)->Arg(5000)->UseRealTime()->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    engine::Log::SetStderrLevel(engine::LogLevel::Warning);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
