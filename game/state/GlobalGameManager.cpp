#include "game/state/GlobalGameManager.h"

#include "engine/core/Log.h"
#include "game/state/GameData.h"

void GlobalGameManager::Awake() {
    FastSingleton::Awake();
    // A copy that lost its component stays with its own scene: keeping its empty object would
    // pile one up per level load.
    if (instance.get() == this) {
        engine::DontDestroyOnLoad(sceneObject());
    }
}

GameConfig* GlobalGameManager::GetConfig() const {
    GameConfig* config = normalGameConfig;
    if (GameData::difficult == GameDifficult::EASY) {
        config = easyGameConfig;
    } else if (GameData::difficult == GameDifficult::HARD) {
        config = hardGameConfig;
    }
    if (!config) {
        engine::Log::Error("GlobalGameManager has no tuning record for the selected difficulty");
    }
    return config;
}

void GlobalGameManager::EnableMainCanvas() {
    if (auto* canvas = mainCanvas.get()) {
        canvas->SetActive(true);
    }
    if (auto* loading = loadingCanvas.get()) {
        loading->SetActive(false);
    }
}
