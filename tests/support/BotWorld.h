#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/physics/SphereCollider.h"
#include "engine/store/SettingsStore.h"
#include "game/bots/BaseBotController.h"
#include "game/bots/MapObjectManager.h"
#include "game/bots/NextBotTemplate.h"
#include "game/bots/TimeManager.h"
#include "game/player/PlayerTemplate.h"
#include "game/player/SC_FPSController.h"
#include "game/scenes/GameScenes.h"
#include "game/state/GameData.h"
#include "game/state/GameLayers.h"
#include "game/state/IDieable.h"
#include "game/state/TuningAssets.h"
#include "support/LevelFixture.h"
#include "support/ShippedTuning.h"

// Something to chase that stands where it is put.
class Runner : public engine::Component, public IDieable {
public:
    bool dead = false;
    bool IsDie() const override { return dead; }
    engine::SceneObject& GetSceneObject() override { return sceneObject(); }
};

inline Runner& SpawnRunner(glm::vec3 position, std::string tag = "Ally") {
    engine::ObjectBatch batch;
    engine::SceneObject& o = engine::CreateObject("runner");
    o.tag = std::move(tag);
    o.transform().SetPosition(position);
    auto& body = o.AddComponent<engine::SphereCollider>();
    body.radius = 0.5f;
    body.layer = GameLayers::RUNNER;
    return o.AddComponent<Runner>();
}

// The two-room level with its navigation, the tuning, the level's player at its start, the
// interception clock and the nextbot registry. Bots spawned here are registered in spawn order.
class BotWorld {
public:
    explicit BotWorld(std::shared_ptr<LevelData> data = TwoRoomsWithADoor()) : level(std::move(data)) {
        error = InstallShippedTuning(store, tuning);
        if (!error.empty()) {
            return;
        }
        if (!level.ok || !MapObjectManager::instance) {
            error = level.ok ? "the level has no MapObjectManager" : level.error;
            return;
        }
        engine::ObjectBatch batch;
        AddGlobalGameManager(tuning.get());
        player = PlayerTemplate::Spawn(*level.data, tuning.get()).GetComponent<SC_FPSController>();
        // After the player, as in a round: it reads the record the player's start fixed.
        engine::CreateObject("TimeManager").AddComponent<TimeManager>();
        objects = MapObjectManager::instance.get(); // the level's own
    }

    ~BotWorld() {
        level.world.engine.UnloadAll();
        TuningAssets::SetShared(nullptr);
        engine::SettingsStore::SetShared(nullptr);
        GameData::ResetSelections();
    }

    // Without senses the brain only follows what the test tells it: the detection sphere and the
    // hit box stay off.
    BaseBotController& Spawn(glm::vec3 position, bool senses = false) {
        engine::ObjectBatch batch;
        engine::SceneObject& o = NextBotTemplate::Spawn(position);
        auto& bot = *o.GetComponent<BaseBotController>();
        if (!senses) {
            for (engine::Transform* child : o.transform().children()) {
                child->sceneObject().SetActive(false);
            }
        }
        objects->AddBot(bot);
        return bot;
    }

    void Frames(int n) { level.world.Frames(n); }
    void Step(float seconds) { level.world.Step(seconds); }

    std::string error;
    engine::SettingsStore store;
    std::unique_ptr<TuningAssets> tuning;
    LevelWorld level;
    SC_FPSController* player = nullptr;
    MapObjectManager* objects = nullptr;
};
