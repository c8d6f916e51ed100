#pragma once
// The set-up shared by the whole-frame benchmarks: the largest level, an immune player wandering
// through it, a given number of nextbots hunting it and of allies (none by default) fleeing them,
// after a few seconds to settle in.

#include <filesystem>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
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

    engine::Engine engine;
    WorldSystems systems{engine};

private:
    std::unique_ptr<TuningAssets> _tuning;
};
