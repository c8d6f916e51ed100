#pragma once

#include <map>
#include <memory>
#include <utility>

#include "engine/render/gl/Font.h"
#include "engine/render/gl/GlyphAtlas.h"

namespace engine::gl {

// The UI's regular and bold faces, read on first use: "fonts/DejaVuSans.ttf" and
// "fonts/DejaVuSans-Bold.ttf" through the asset paths, else from the system's DejaVu folder (one log
// line). A missing bold face falls back to the regular one; with no face at all there is no text
// (logged once). Atlases per face and whole pixel size (clamped to 4..256) are made on demand and
// kept while the library lives (a GL context must be current when it dies).
class FontLibrary {
public:
    // Null when no font could be read.
    GlyphAtlas* Atlas(bool bold, float pixelSize);

private:
    void Load();

    bool _loaded = false;
    std::unique_ptr<Font> _regular;
    std::unique_ptr<Font> _bold;
    std::map<std::pair<bool, int>, std::unique_ptr<GlyphAtlas>> _atlases;
};

} // namespace engine::gl
