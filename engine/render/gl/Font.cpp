/*
 * Reads a font file into memory and serves metrics and glyph bitmaps from it through stb_truetype.
 * Load hands out a Font only once the face is initialised, so the queries don't check for one.
 * Callers turn a code point into a glyph index first and pass that index on; pixel results share
 * the factor from Scale, so they agree at a given size.
 */
#include "engine/render/gl/Font.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stb_truetype.h>

namespace engine::gl {

struct Font::Face {
    stbtt_fontinfo info{};
};

std::unique_ptr<Font> Font::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return nullptr;
    }
    std::unique_ptr<Font> font(new Font());
    font->_path = path;
    font->_data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    font->_face = std::make_unique<Face>();
    if (font->_data.size() < 12) {
        return nullptr;
    }
    const int offset = stbtt_GetFontOffsetForIndex(font->_data.data(), 0);
    // The font info keeps a pointer into _data, so those bytes must not move or change while the
    // font lives.
    if (offset < 0 || !stbtt_InitFont(&font->_face->info, font->_data.data(), offset)) {
        return nullptr;
    }
    return font;
}

Font::~Font() = default;

float Font::Scale(float pixelSize) const {
    return stbtt_ScaleForMappingEmToPixels(&_face->info, pixelSize);
}

Font::LineMetrics Font::Metrics(float pixelSize) const {
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&_face->info, &ascent, &descent, &gap);
    const float s = Scale(pixelSize);
    return {static_cast<float>(ascent) * s, static_cast<float>(descent) * s, static_cast<float>(gap) * s};
}

int Font::GlyphIndex(char32_t codepoint) const {
    return stbtt_FindGlyphIndex(&_face->info, static_cast<int>(codepoint));
}

float Font::Advance(int glyph, float pixelSize) const {
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&_face->info, glyph, &advance, &bearing);
    return static_cast<float>(advance) * Scale(pixelSize);
}

float Font::Kerning(int left, int right, float pixelSize) const {
    return static_cast<float>(stbtt_GetGlyphKernAdvance(&_face->info, left, right)) * Scale(pixelSize);
}

void Font::Rasterise(int glyph, float pixelSize, Bitmap& out) const {
    const float s = Scale(pixelSize);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&_face->info, glyph, s, s, &x0, &y0, &x1, &y1);
    out.width = std::max(0, x1 - x0);
    out.height = std::max(0, y1 - y0);
    out.left = x0;
    // The box has y growing downwards from the baseline: y0 = -12 and y1 = 3 give height 15 and
    // top 12.
    out.top = -y0;
    out.coverage.assign(static_cast<size_t>(out.width) * static_cast<size_t>(out.height), 0);
    // A glyph without an outline, such as a space, leaves an empty bitmap and nothing to draw.
    if (out.width > 0 && out.height > 0) {
        stbtt_MakeGlyphBitmap(&_face->info, out.coverage.data(), out.width, out.height, out.width, s, s, glyph);
    }
}

} // namespace engine::gl
