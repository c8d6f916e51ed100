#pragma once
// The set-up shared by the whole-frame benchmarks: the largest level, an immune player wandering
// through it, a given number of nextbots hunting it and of allies (none by default) fleeing them,
// after a few seconds to settle in.

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/nav/NavWorld.h"
#include "game/allies/AllyController.h"
#include "game/allies/AllyManager.h"
#include "game/bots/BotManager.h"
#include "game/level/LevelLibrary.h"
#include "game/level/WorldSystems.h"
#include "game/player/Autopilot.h"
#include "game/player/SC_FPSController.h"
#include "game/scenes/GameScenes.h"
#include "game/state/GameAssets.h"
#include "game/state/GameData.h"
#include "game/state/GameDifficult.h"
#include "game/state/TuningAssets.h"

class BackDoorChase {
public:
    explicit BackDoorChase(int bots, int allies = 0) {
        engine::Log::MuteStderr(true);
        engine::Random::InitState(11);
        GameData::ResetSelections();
        GameAssets::Configure(GameAssets::DefaultAssetsDir());
        _tuning = std::move(TuningAssets::Load(std::filesystem::path(FACECHASE_ASSETS_DIR) / "tuning").value());
        _tuning->allyConfig().numAlly = allies;
        // The level's crowd is sized from the tuning: room for the nextbots spawned below, past the
        // spawner's maximum (the spawner itself is off).
        for (GameDifficult d : ALL_DIFFICULTS) {
            GameConfig& config = _tuning->gameConfig(d);
            config.maxNextBot = std::max(config.maxNextBot, bots);
        }
        TuningAssets::SetShared(_tuning.get());
        LevelLibrary::Configure(std::filesystem::path(FACECHASE_ASSETS_DIR) / "levels");
        engine.scenes().SetBuildList(GameBuildList());
        engine.LoadSceneNow("BackDoor"); // the largest walkable area
        SC_FPSController* player = SC_FPSController::instance.get();
        player->isImmortal = true; // the round must outlast the measurement
        auto& pilot = player->sceneObject().AddComponent<Autopilot>();
        pilot.mode = Autopilot::Mode::Wander;
        pilot.joystick = player->joystick;
        BotManager* manager = BotManager::instance.get();
        manager->SetEnabled(false); // the number asked for, all at once
        for (int i = 0; i < bots; ++i) {
            manager->SpawnBot(false, true);
        }
        for (int i = 0; i < 300; ++i) {
            engine.Frame(FRAME);
            if (i == 1) {
                // Spawned at the first frame and started by now: struck, they only flee on, so the
                // crowd lasts the measurement as the player does.
                if (AllyManager* manager = AllyManager::instance.get()) {
                    for (const auto& ally : manager->allies()) {
                        if (AllyController* a = ally.get()) {
                            a->canGetHit = false;
                        }
                    }
                }
            }
        }
    }
    ~BackDoorChase() {
        engine.UnloadAll();
        TuningAssets::SetShared(nullptr);
    }

    static constexpr float FRAME = 1.0f / 60.0f;

    // Whether every nextbot and ally asked for walks the mesh: a crowd too small leaves some off it.
    bool AllOnTheMesh(int bots, int allies) {
        const engine::NavWorld* nav = systems.nav();
        return nav && nav->agentCount() >= bots + allies;
    }

    engine::Engine engine;
    WorldSystems systems{engine};

private:
    std::unique_ptr<TuningAssets> _tuning;
};

// Plays `frames` frames of a fresh chase `runs` times and keeps each frame's best time in
// microseconds: a run repeats exactly for its seed, so frame k is the same work every time and
// what is left is the game's own cost, not the machine's other work. The first run's own times go
// to `first` when given. Empty when the crowd could not hold everyone.
inline std::vector<double> BestFrameTimes(int bots, int allies, int frames, int runs,
                                          std::vector<double>* first = nullptr) {
    std::vector<double> best(static_cast<std::size_t>(frames), 1e30);
    for (int run = 0; run < runs; ++run) {
        BackDoorChase chase(bots, allies);
        if (!chase.AllOnTheMesh(bots, allies)) {
            return {};
        }
        for (int k = 0; k < frames; ++k) {
            const auto start = std::chrono::steady_clock::now();
            chase.engine.Frame(BackDoorChase::FRAME);
            const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
            best[static_cast<std::size_t>(k)] = std::min(best[static_cast<std::size_t>(k)], us);
            if (run == 0 && first) {
                first->push_back(us);
            }
        }
    }
    return best;
}

struct Spread {
    double median = 0.0;
    double p99 = 0.0;
};

inline Spread SpreadOf(std::vector<double> frames) {
    std::sort(frames.begin(), frames.end());
    return {frames[frames.size() / 2], frames[std::min(frames.size() - 1, frames.size() * 99 / 100)]};
}
