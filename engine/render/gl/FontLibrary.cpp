/*
 * Finds the UI's two font faces on the first request and hands out glyph atlases by weight and
 * size. Atlas runs Load once, picks a face, then looks up or creates the atlas under a key made
 * from the face really used and the rounded size.
 */
#include "engine/render/gl/FontLibrary.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/core/AssetPaths.h"
#include "engine/core/Log.h"

namespace engine::gl {

namespace {

constexpr const char* SYSTEM_DIR = "/usr/share/fonts/truetype/dejavu/";
constexpr const char* REGULAR = "DejaVuSans.ttf";
constexpr const char* BOLD = "DejaVuSans-Bold.ttf";

std::unique_ptr<Font> LoadFromAssets(const char* file) {
    const std::string path = AssetPaths::Resolve(std::string("fonts/") + file);
    std::error_code ec;
    return std::filesystem::exists(path, ec) ? Font::Load(path) : nullptr;
}

} // namespace

void FontLibrary::Load() {
    // Set before any reading, so a failed search is not repeated on each request.
    _loaded = true;
    _regular = LoadFromAssets(REGULAR);
    _bold = LoadFromAssets(BOLD);
    if (!_regular || !_bold) {
        bool fellBack = false;
        if (!_regular) {
            _regular = Font::Load(std::string(SYSTEM_DIR) + REGULAR);
            fellBack = fellBack || _regular;
        }
        if (!_bold) {
            _bold = Font::Load(std::string(SYSTEM_DIR) + BOLD);
            fellBack = fellBack || _bold;
        }
        if (fellBack) {
            Log::Info(std::string("UI fonts are not in the assets; using ") + SYSTEM_DIR);
        }
    }
    if (!_regular) {
        // A lone bold face takes the regular slot, which leaves _bold null; Atlas therefore only
        // has to test _regular.
        _regular = std::move(_bold);
    }
    if (!_regular) {
        Log::Error(std::string("no UI font in the assets' fonts/ nor in ") + SYSTEM_DIR + "; labels draw nothing");
    }
}

GlyphAtlas* FontLibrary::Atlas(bool bold, float pixelSize) {
    if (!_loaded) {
        Load();
    }
    if (!_regular) {
        return nullptr;
    }
    const Font& face = bold && _bold ? *_bold : *_regular;
    const int size = std::clamp(static_cast<int>(std::lround(pixelSize)), 4, 256);
    // Keyed by the chosen face, not the requested weight: without a bold face both weights share
    // one atlas. A pixelSize of 13.6 gives 14, and 300 gives 256.
    const std::pair<bool, int> key{&face == _bold.get(), size};
    auto it = _atlases.find(key);
    if (it == _atlases.end()) {
        it = _atlases.emplace(key, std::make_unique<GlyphAtlas>(face, size)).first;
    }
    return it->second.get();
}

} // namespace engine::gl
