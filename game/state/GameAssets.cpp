/*
 * Decides where the game's data lives and turns relative names into full paths. Locate picks the
 * folders, Configure hands them to the engine's path and texture look-ups, and Path resolves
 * against those roots, setting up the compiled-in ones if none exist yet.
 */
#include "game/state/GameAssets.h"

#include "engine/core/AssetPaths.h"
#include "engine/render/TextureFolders.h"

GameAssets::Folders GameAssets::Locate(const std::filesystem::path& executableDir) {
    if (!executableDir.empty()) {
        // Normalising works on the text alone: "/opt/game/bin" with "../share/facechase" gives
        // "/opt/game/share/facechase".
        const std::filesystem::path installed = (executableDir / InstalledDataFromBin()).lexically_normal();
        std::error_code ec;
        // The tuning is the one file every run reads, so its presence marks a complete copy.
        if (std::filesystem::is_regular_file(installed / "tuning" / "game_config.json", ec)) {
            return {installed.string(), installed.string()};
        }
    }
    return {DefaultAssetsDir(), GeneratedDir()};
}

void GameAssets::Configure(const std::string& assetsDir, const std::string& generatedDir) {
    engine::AssetPaths::SetRoots({assetsDir, generatedDir});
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

std::string GameAssets::InstalledDataFromBin() { return FACECHASE_DATA_FROM_BIN; }
