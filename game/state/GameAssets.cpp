#include "game/state/GameAssets.h"

#include "engine/core/AssetPaths.h"
#include "engine/render/TextureFolders.h"

void GameAssets::Configure(const std::string& assetsDir) {
    engine::AssetPaths::SetRoots({assetsDir, GeneratedDir()});
    engine::TextureFolders::SetUI(UI_TEXTURES);
    engine::TextureFolders::SetSurfaces(SURFACE_TEXTURES);
}

std::string GameAssets::Path(std::string_view relative) {
    if (engine::AssetPaths::roots().empty()) {
        Configure(DefaultAssetsDir());
    }
    return engine::AssetPaths::Resolve(relative);
}

std::string GameAssets::DefaultAssetsDir() { return FACECHASE_ASSETS_DIR; }

std::string GameAssets::GeneratedDir() { return FACECHASE_GENERATED_DIR; }
