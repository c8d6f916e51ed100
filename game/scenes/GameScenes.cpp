#include "game/scenes/GameScenes.h"

#include <string>

#include "engine/core/Engine.h"
#include "game/state/GameDifficult.h"
#include "game/state/GlobalGameManager.h"
#include "game/state/SceneName.h"
#include "game/state/TuningAssets.h"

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
    for (std::string_view name : SceneName::BUILD_LIST) {
        list.push_back({std::string(name), [](engine::Scene&) { AddGlobalGameManager(TuningAssets::Shared()); }});
    }
    return list;
}
