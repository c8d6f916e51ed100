#pragma once

#include <string>
#include <string_view>

// The game's data files: the shipped assets folder, then the pictures and sounds the build
// generated. The app may point the first one elsewhere (--assets-dir).
class GameAssets {
public:
    // The folders bare texture names are looked up in (for the renderer's TextureFolders).
    static constexpr const char* UI_TEXTURES = "textures/ui";
    static constexpr const char* SURFACE_TEXTURES = "textures/surfaces";

    // Sets the roots to `assetsDir` and the generated folder, and the texture folders.
    static void Configure(const std::string& assetsDir);
    // The full path of a file named relative to the assets (e.g. "sounds/bots/meo.wav"); uses the
    // built-in folders when Configure was never called.
    static std::string Path(std::string_view relative);

    static std::string DefaultAssetsDir();
    static std::string GeneratedDir();
};
