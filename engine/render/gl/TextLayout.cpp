/*
 * Turns styled characters into textured quads placed inside a rect. Layout first makes one item
 * per character with its atlas, glyph, advance and kerning, then BreakLines cuts the items into
 * index ranges, Measure gives each range its width and vertical metrics, and a last pass walks the
 * lines from the top down and emits quads. The steps share the item and line buffers, so they only
 * work in that order. Y grows upwards here: ascent is added above the baseline and descent is a
 * negative offset below it.
 */
#include "engine/render/gl/TextLayout.h"

#include <algorithm>
#include <cmath>

namespace engine::gl {

// Greedy wrapping over the items; a width of zero or less turns wrapping off. With advances of 10,
// no kerning and a width of 50, "abc defg" overflows at 'e' (60 > 50), so the first line is items
// [0, 3) and the scan resumes at 'd', item 4.
void TextLayout::BreakLines(float maxWidth) {
    _lines.clear();
    const bool wrap = maxWidth > 0.0f;
    size_t start = 0;
    size_t lastSpace = SIZE_MAX;
    float x = 0.0f;
    size_t i = 0;
    auto endLine = [&](size_t end, size_t next) {
        _lines.push_back({start, end});
        // Moves the scan back as well as the line start: letters already passed after the last
        // space are measured again as part of the new line.
        start = i = next;
        lastSpace = SIZE_MAX;
        x = 0.0f;
    };
    while (i < _items.size()) {
        const Item& item = _items[i];
        if (!item.glyph) {
            endLine(i, i + 1);
            continue;
        }
        // Kerning against an item on the line above would be wrong, so a line's first item ignores
        // it. Measure and the placing loop in Layout apply the same rule; all three must agree or
        // text would outgrow its measured width.
        const float step = item.advance + (i > start ? item.kerning : 0.0f);
        if (item.codepoint == ' ') {
            // A space may hang past the edge; it is where the line breaks.
            lastSpace = i;
        } else if (wrap && i > start && x + step > maxWidth) {
            if (lastSpace != SIZE_MAX) {
                endLine(lastSpace, lastSpace + 1);
            } else {
                // No space to break at, so the word is split before this letter. The i > start
                // test lets each line take at least one item, which keeps the loop advancing even
                // when a single glyph is wider than the rect.
                endLine(i, i);
            }
            continue;
        }
        x += step;
        ++i;
    }
    // Added even when empty, so there is at least one line for Layout's _lines.back(), and a
    // trailing '\n' yields a blank last line.
    _lines.push_back({start, _items.size()});
}

void TextLayout::Measure(Line& line, GlyphAtlas& fallback) const {
    size_t end = line.end;
    while (end > line.begin && _items[end - 1].codepoint == ' ') {
        --end; // trailing spaces take no room when aligning
    }
    line.width = 0.0f;
    line.ascent = line.descent = line.gap = 0.0f;
    bool any = false;
    const GlyphAtlas* last = nullptr;
    // Runs over the trailing spaces too: they add no width, but their font still counts towards
    // the line's height.
    for (size_t i = line.begin; i < line.end; ++i) {
        const Item& item = _items[i];
        if (i < end) {
            line.width += item.advance + (i > line.begin ? item.kerning : 0.0f);
        }
        if (item.atlas != last) {
            last = item.atlas;
            const Font::LineMetrics& m = item.atlas->metrics();
            line.ascent = any ? std::max(line.ascent, m.ascent) : m.ascent;
            line.descent = any ? std::min(line.descent, m.descent) : m.descent;
            line.gap = any ? std::max(line.gap, m.lineGap) : m.lineGap;
            any = true;
        }
    }
    // A blank line has no items to take metrics from; the base font gives it a height.
    if (!any) {
        const Font::LineMetrics& m = fallback.metrics();
        line.ascent = m.ascent;
        line.descent = m.descent;
        line.gap = m.lineGap;
    }
}

void TextLayout::Layout(const RichText& text, FontLibrary& fonts, const Rect& rect, TextAlign align,
                        VerticalAlign vertical) {
    _items.clear();
    _quads.clear();
    const auto& styles = text.styles();
    // The first style supplies the base font, so the style list must not be empty, even for empty
    // text.
    GlyphAtlas* base = fonts.Atlas(styles.front().bold, styles.front().size);
    if (!base || text.chars().empty()) {
        return;
    }
    const GlyphAtlas::Glyph* previous = nullptr; // kerning pairs only within one atlas and one line
    GlyphAtlas* previousAtlas = nullptr;
    for (const RichText::Char& c : text.chars()) {
        if (c.codepoint == '\r') {
            continue;
        }
        const RichText::Style& style = styles[static_cast<size_t>(c.style)];
        Item item;
        item.atlas = fonts.Atlas(style.bold, style.size);
        item.style = c.style;
        item.codepoint = c.codepoint == '\t' ? U' ' : c.codepoint;
        if (item.codepoint != '\n') {
            // The address is kept and read again when quads are placed, so the glyph must stay
            // where it is while later ones are fetched.
            item.glyph = &item.atlas->Get(item.codepoint);
            item.advance = item.glyph->advance;
            if (previous && previousAtlas == item.atlas) {
                item.kerning = item.atlas->Kerning(*previous, *item.glyph);
            }
        }
        _items.push_back(item);
        // Null after a '\n', which stops kerning from reaching across the break.
        previous = item.glyph;
        previousAtlas = item.atlas;
    }

    BreakLines(rect.size().x);
    float blockHeight = 0.0f;
    for (Line& line : _lines) {
        Measure(line, *base);
        blockHeight += line.ascent - line.descent + line.gap;
    }
    // The gap only separates lines, so the last one is taken off. Two lines with ascent 12,
    // descent -4 and gap 2 make 18 + 18 - 2 = 34.
    blockHeight -= _lines.back().gap;

    float top = rect.max.y;
    if (vertical == VerticalAlign::Middle) {
        top = rect.center().y + blockHeight * 0.5f;
    } else if (vertical == VerticalAlign::Bottom) {
        top = rect.min.y + blockHeight;
    }
    for (const Line& line : _lines) {
        // Only the baseline is rounded; top keeps its fraction, so rounding errors don't add up
        // from line to line.
        const float baseline = std::round(top - line.ascent);
        top -= line.ascent - line.descent + line.gap;
        float pen = rect.min.x;
        if (align == TextAlign::Center) {
            pen = rect.center().x - line.width * 0.5f;
        } else if (align == TextAlign::Right) {
            pen = rect.max.x - line.width;
        }
        pen = std::round(pen);
        for (size_t i = line.begin; i < line.end; ++i) {
            const Item& item = _items[i];
            pen += i > line.begin ? item.kerning : 0.0f;
            const GlyphAtlas::Glyph& g = *item.glyph;
            if (g.size.x > 0.0f) {
                Quad q;
                q.atlas = item.atlas;
                // The pen also keeps its fraction and is rounded afresh for each glyph.
                q.min = glm::vec2(std::round(pen) + g.offset.x, baseline + g.offset.y);
                q.max = q.min + g.size;
                // V is swapped because the quad's min is its bottom while atlas rows count
                // downwards: texel (10, 20) with size (8, 12) gives uvMin (10, 32) and uvMax (18,
                // 20).
                q.uvMin = glm::vec2(g.texel.x, g.texel.y + g.size.y);
                q.uvMax = glm::vec2(g.texel.x + g.size.x, g.texel.y);
                q.color = styles[static_cast<size_t>(item.style)].color;
                _quads.push_back(q);
            }
            pen += item.advance;
        }
    }
}

} // namespace engine::gl
