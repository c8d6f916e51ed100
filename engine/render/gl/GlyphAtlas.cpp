/*
 * Keeps glyph coverage in CPU memory and mirrors it to a GL texture in two stages. Get looks a
 * character up and, on a miss, rasterises it, finds it a spot with Place, copies its rows into
 * _pixels and widens the dirty row range, all without a GL call. Texture() later sends either the
 * whole picture, after a change of height, or just the dirty rows. Callers get their glyphs first
 * and call Texture() before drawing with them.
 */
#include "engine/render/gl/GlyphAtlas.h"

#include <algorithm>
#include <epoxy/gl.h>
#include <glm/vec2.hpp>

#include "engine/core/Log.h"

namespace engine::gl {

namespace {
constexpr int MAX_HEIGHT = 2048;
constexpr int PADDING = 1; // keeps linear filtering from bleeding a neighbour in
} // namespace

GlyphAtlas::GlyphAtlas(const Font& font, int pixelSize)
    : _font(font), _pixelSize(pixelSize), _metrics(font.Metrics(static_cast<float>(pixelSize))) {
    // The size comes from the member defaults, 1024 x 64, so the atlas starts with 65536 bytes of
    // zero coverage.
    _pixels.assign(static_cast<size_t>(_width) * static_cast<size_t>(_height), 0);
}

GlyphAtlas::~GlyphAtlas() {
    if (_texture) {
        glDeleteTextures(1, &_texture);
    }
}

// Finds a free spot on the current shelf, opening a new shelf below or growing the picture when
// needed. Padding is added to the right and below: a 10-wide glyph at x = 0 puts the next one at x
// = 11.
bool GlyphAtlas::Place(int width, int height, glm::ivec2& at) {
    if (width + PADDING > _width) {
        return false;
    }
    // With _shelfX at 1000, a 30-wide glyph would need 1031 of 1024 texels, so it starts a new
    // shelf under the tallest glyph of this one.
    if (_shelfX + width + PADDING > _width) {
        _shelfY += _shelfHeight;
        _shelfX = 0;
        _shelfHeight = 0;
    }
    // The current shelf may still get taller, because nothing has been placed below it yet.
    const int needed = _shelfY + std::max(_shelfHeight, height + PADDING);
    if (needed > _height) {
        int grown = _height;
        // Doubling keeps full uploads rare: from 64 rows, a need of 70 gives 128.
        while (grown < needed) {
            grown *= 2;
        }
        if (grown > MAX_HEIGHT) {
            return false;
        }
        // The width stays fixed, so longer storage leaves every placed glyph at the same offset;
        // new rows start empty.
        _pixels.resize(static_cast<size_t>(_width) * static_cast<size_t>(grown), 0);
        _height = grown;
    }
    at = {_shelfX, _shelfY};
    _shelfX += width + PADDING;
    _shelfHeight = std::max(_shelfHeight, height + PADDING);
    return true;
}

const GlyphAtlas::Glyph& GlyphAtlas::Get(char32_t codepoint) {
    if (auto it = _glyphs.find(codepoint); it != _glyphs.end()) {
        return it->second;
    }
    const int index = _font.GlyphIndex(codepoint);
    // Code point 0 skips this branch, which ends the recursion. The reference stays good through
    // the emplace because unordered_map keeps its elements in place when it rehashes.
    if (index == 0 && codepoint != 0) {
        // One box for every missing character.
        const Glyph& missing = Get(0);
        return _glyphs.emplace(codepoint, missing).first->second;
    }
    Glyph glyph;
    glyph.index = index;
    const auto size = static_cast<float>(_pixelSize);
    glyph.advance = _font.Advance(index, size);
    _font.Rasterise(index, size, _scratch);
    glm::ivec2 at{0};
    // Blanks such as a space have no bitmap; they take no room but keep their advance.
    if (_scratch.width > 0 && _scratch.height > 0) {
        if (Place(_scratch.width, _scratch.height, at)) {
            for (int row = 0; row < _scratch.height; ++row) {
                std::copy_n(&_scratch.coverage[static_cast<size_t>(row * _scratch.width)], _scratch.width,
                            &_pixels[static_cast<size_t>((at.y + row) * _width + at.x)]);
            }
            // Equal bounds mean an empty range, so the first new glyph must set both ends; taking
            // the minimum with 0 would upload from the top row.
            if (_dirtyMin == _dirtyMax) {
                _dirtyMin = at.y;
                _dirtyMax = at.y + _scratch.height;
            } else {
                _dirtyMin = std::min(_dirtyMin, at.y);
                _dirtyMax = std::max(_dirtyMax, at.y + _scratch.height);
            }
            glyph.size = {static_cast<float>(_scratch.width), static_cast<float>(_scratch.height)};
            // The top is measured up from the baseline: top 10 with height 13 gives a bottom edge
            // at -3, a descender.
            glyph.offset = {static_cast<float>(_scratch.left), static_cast<float>(_scratch.top - _scratch.height)};
            glyph.texel = {static_cast<float>(at.x), static_cast<float>(at.y)};
        } else if (!_fullReported) {
            _fullReported = true;
            Log::Warning("glyph atlas for " + _font.path() + " at " + std::to_string(_pixelSize) +
                         " px is full; further characters are left out");
        }
    }
    // A glyph that found no room is stored too, with size 0 and its real advance, so it is not
    // rasterised again.
    return _glyphs.emplace(codepoint, glyph).first->second;
}

float GlyphAtlas::Kerning(const Glyph& left, const Glyph& right) const {
    return _font.Kerning(left.index, right.index, static_cast<float>(_pixelSize));
}

unsigned GlyphAtlas::Texture() {
    if (!_texture) {
        glGenTextures(1, &_texture);
        glBindTexture(GL_TEXTURE_2D, _texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // The texture has one channel: red is read as alpha and the colour channels read as 1, so
        // a tint colours the glyph.
        const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
        glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
    } else {
        glBindTexture(GL_TEXTURE_2D, _texture);
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // _textureHeight starts at 0, so the first call also lands here. New storage takes the whole
    // picture, which covers the dirty rows as well.
    if (_textureHeight != _height) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, _width, _height, 0, GL_RED, GL_UNSIGNED_BYTE, _pixels.data());
        _textureHeight = _height;
    } else if (_dirtyMax > _dirtyMin) {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, _dirtyMin, _width, _dirtyMax - _dirtyMin, GL_RED, GL_UNSIGNED_BYTE,
                        &_pixels[static_cast<size_t>(_dirtyMin * _width)]);
    }
    _dirtyMin = _dirtyMax = 0;
    return _texture;
}

glm::vec2 GlyphAtlas::texelScale() const {
    return {1.0f / static_cast<float>(_width), 1.0f / static_cast<float>(_height)};
}

} // namespace engine::gl
