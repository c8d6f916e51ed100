#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <vector>

#include "engine/render/gl/FontLibrary.h"
#include "engine/render/gl/RichText.h"
#include "engine/ui/Label.h"
#include "engine/ui/Rect.h"

namespace engine::gl {

// Places styled text in a rect: lines break at '\n' and wrap at spaces to the rect's width (a word
// wider than the rect breaks between letters); each line is aligned left, centred or right and the
// block top, middle or bottom. Text taller than the rect overflows it: nothing is clipped. Glyphs
// snap to whole pixels. Keeps its buffers between calls.
class TextLayout {
public:
    struct Quad {
        GlyphAtlas* atlas = nullptr;
        glm::vec2 min{0.0f}, max{0.0f};     // pixels
        glm::vec2 uvMin{0.0f}, uvMax{0.0f}; // atlas texels at min and max
        glm::vec4 color{1.0f};
    };

    // Nothing when the library has no font.
    void Layout(const RichText& text, FontLibrary& fonts, const Rect& rect, TextAlign align, VerticalAlign vertical);
    const std::vector<Quad>& quads() const { return _quads; }

private:
    struct Item {
        GlyphAtlas* atlas = nullptr;
        const GlyphAtlas::Glyph* glyph = nullptr; // nullptr for a line break
        float advance = 0.0f;
        float kerning = 0.0f; // against the item before, when on the same line
        char32_t codepoint = 0;
        int style = 0;
    };
    struct Line {
        size_t begin = 0, end = 0; // items drawn: [begin, end)
        float width = 0.0f;
        float ascent = 0.0f, descent = 0.0f, gap = 0.0f;
    };

    void BreakLines(float maxWidth);
    void Measure(Line& line, GlyphAtlas& fallback) const;

    std::vector<Item> _items;
    std::vector<Line> _lines;
    std::vector<Quad> _quads;
};

} // namespace engine::gl
