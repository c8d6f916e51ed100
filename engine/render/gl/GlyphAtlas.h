#pragma once

#include <glm/vec2.hpp>
#include <unordered_map>
#include <vector>

#include "engine/render/gl/Font.h"

namespace engine::gl {

// The glyphs of one font at one whole pixel size, rasterised on first use into a one-channel texture
// that samples as white with the coverage as alpha. The texture is 1024 texels wide and grows taller
// (glyphs keep their texels) up to 2048; a glyph that no longer fits draws as nothing, logged once.
// Texture coordinates are in texels: scale them by texelScale() when drawing. Needs a current GL
// context for Texture() and the destructor; the font must outlive the atlas.
class GlyphAtlas {
public:
    GlyphAtlas(const Font& font, int pixelSize);
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    struct Glyph {
        int index = 0; // in the font; 0 is its box for missing characters
        float advance = 0.0f;
        glm::vec2 offset{0.0f}; // bottom-left of the bitmap from the pen on the baseline, pixels
        glm::vec2 size{0.0f};   // 0 for blanks and glyphs that did not fit
        glm::vec2 texel{0.0f};  // the bitmap's top-left corner in the texture
    };
    // The glyph for a code point (rasterised now if new). The reference stays valid while the atlas lives.
    const Glyph& Get(char32_t codepoint);
    float Kerning(const Glyph& left, const Glyph& right) const;
    const Font::LineMetrics& metrics() const { return _metrics; }
    int pixelSize() const { return _pixelSize; }

    // The GL texture holding every glyph got so far; uploads the new ones.
    unsigned Texture();
    // 1 / the texture's size in texels.
    glm::vec2 texelScale() const;

private:
    bool Place(int width, int height, glm::ivec2& at);

    const Font& _font;
    int _pixelSize;
    Font::LineMetrics _metrics;
    std::unordered_map<char32_t, Glyph> _glyphs;
    Font::Bitmap _scratch;

    std::vector<unsigned char> _pixels; // rows top first, _width wide
    int _width = 1024;
    int _height = 64;
    // Shelf packing: the current row's top, height and next free x.
    int _shelfY = 0;
    int _shelfHeight = 0;
    int _shelfX = 0;
    bool _fullReported = false;

    unsigned _texture = 0;
    int _textureHeight = 0; // the height the GL texture was made with
    int _dirtyMin = 0;      // rows to upload, [min, max)
    int _dirtyMax = 0;
};

} // namespace engine::gl
