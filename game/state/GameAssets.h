#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// The game's data files: the shipped assets folder, then the pictures and sounds the build
// generated. The app may point the first one elsewhere (--assets-dir).
class GameAssets {
public:
    struct Folders {
        std::string assets;
        std::string generated;
    };
    // An installed copy (the data folder at its fixed place from the executable's folder, holding
    // both) when there is one, so a moved or installed build keeps working; else the folders the
    // build compiled in.
    static Folders Locate(const std::filesystem::path& executableDir);

    // The folders bare texture names are looked up in (for the renderer's TextureFolders).
    static constexpr const char* UI_TEXTURES = "textures/ui";
    static constexpr const char* SURFACE_TEXTURES = "textures/surfaces";

    // Sets the roots to `assetsDir` and `generatedDir`, and the texture folders.
    static void Configure(const std::string& assetsDir, const std::string& generatedDir = GeneratedDir());
    // The full path of a file named relative to the assets (e.g. "sounds/bots/meo.wav"); uses the
    // built-in folders when Configure was never called.
    static std::string Path(std::string_view relative);

    static std::string DefaultAssetsDir();
    static std::string GeneratedDir();
    // The installed data folder's path from the executable's folder ("../share/facechase").
    static std::string InstalledDataFromBin();
};
