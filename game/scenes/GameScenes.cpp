#include "game/scenes/GameScenes.h"

#include <string>

#include "engine/core/Engine.h"
#include "game/bots/BotManager.h"
#include "game/level/LevelLibrary.h"
#include "game/level/WorldSystems.h"
#include "game/player/PlayerTemplate.h"
#include "game/state/GameDifficult.h"
#include "game/state/GlobalGameManager.h"
#include "game/state/SceneName.h"
#include "game/state/TuningAssets.h"

namespace {

// After the level's MapObjectManager exists: the spawner registers its nextbots there.
// Hook: BotLoader puts the selected monster's sprite and mask on the nextbots' shared material,
// once the first nextbot's set-up has fixed a random botId.
void AddBotManager(const LevelData& level) {
    engine::SceneObject& o = engine::CreateObject("BotManager");
    auto& manager = o.AddComponent<BotManager>();
    for (std::size_t i = 0; i < level.botSpawnPoints.size(); ++i) {
        engine::SceneObject& point = engine::CreateObject("Spawn Point " + std::to_string(i + 1), &o.transform());
        point.transform().SetPosition(level.botSpawnPoints[i]);
        manager.spawnPointTransforms.emplace_back(&point);
    }
}

} // namespace

void AddGlobalGameManager(TuningAssets* assets) {
    auto& manager = engine::CreateObject("GlobalGameManager").AddComponent<GlobalGameManager>();
    if (assets) {
        manager.easyGameConfig = &assets->gameConfig(GameDifficult::EASY);
        manager.normalGameConfig = &assets->gameConfig(GameDifficult::NORMAL);
        manager.hardGameConfig = &assets->gameConfig(GameDifficult::HARD);
    }
}

std::vector<engine::SceneManager::Entry> GameBuildList() {
    std::vector<engine::SceneManager::Entry> list;
    list.push_back({std::string(SceneName::SCENE_MENU), [](engine::Scene&) {
                        if (auto* systems = WorldSystems::Current()) {
                            systems->SetNavMesh(nullptr);
                        }
                        AddGlobalGameManager(TuningAssets::Shared());
                    }});
    for (int map = 0; map < SceneName::MAP_COUNT; ++map) {
        const std::string name(*SceneName::ForMap(map));
        list.push_back({name, [name](engine::Scene&) {
                            AddGlobalGameManager(TuningAssets::Shared());
                            if (LevelLibrary::BuildScene(name)) {
                                PlayerTemplate::Spawn(*LevelLibrary::Get(name).value(), TuningAssets::Shared());
                                AddBotManager(*LevelLibrary::Get(name).value());
                            }
                        }});
    }
    return list;
}
