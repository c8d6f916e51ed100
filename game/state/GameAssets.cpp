#include "game/state/GameAssets.h"

#include "engine/core/AssetPaths.h"

void GameAssets::Configure(const std::string& assetsDir) {
    engine::AssetPaths::SetRoots({assetsDir, GeneratedDir()});
}

std::string GameAssets::Path(std::string_view relative) {
    if (engine::AssetPaths::roots().empty()) {
        Configure(DefaultAssetsDir());
    }
    return engine::AssetPaths::Resolve(relative);
}

std::string GameAssets::DefaultAssetsDir() { return FACECHASE_ASSETS_DIR; }

std::string GameAssets::GeneratedDir() { return FACECHASE_GENERATED_DIR; }
