/*
 * Turns label text into characters that each point at a style. Parse walks the text once, giving
 * each possible tag to ApplyTag and sending everything else through NextCodepoint. An accepted tag
 * changes the bold count or the colour or size stack, and PushStyle then appends a complete style
 * built from them. Later characters take the newest style, so earlier indices stay valid.
 */
#include "engine/render/gl/RichText.h"

#include <charconv>

namespace engine::gl {

namespace {

constexpr char32_t REPLACEMENT = 0xFFFD;

// Decodes one code point at `i` and moves past it.
char32_t NextCodepoint(std::string_view s, size_t& i) {
    // Needs i < s.size(). At least one byte is consumed, so the loop in Parse moves on even
    // through malformed text.
    const auto lead = static_cast<unsigned char>(s[i++]);
    if (lead < 0x80) {
        return lead;
    }
    int extra = 0;
    char32_t cp = 0;
    char32_t minimum = 0;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        cp = lead & 0x1F;
        // The smallest value that needs this length; anything lower is an overlong form and is
        // refused below.
        minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        cp = lead & 0x0F;
        minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        cp = lead & 0x07;
        minimum = 0x10000;
    } else {
        return REPLACEMENT;
    }
    for (int k = 0; k < extra; ++k) {
        // The offending byte is not consumed, so it starts the next character: C3 41 gives U+FFFD
        // and then 'A'.
        if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
            return REPLACEMENT;
        }
        // Each continuation byte adds six bits: C3 A9 gives 3 << 6 | 0x29 = 0xE9.
        cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    }
    // Also refuses surrogates and values past the end of Unicode.
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        return REPLACEMENT;
    }
    return cp;
}

std::string_view Unquote(std::string_view v) {
    // The length check keeps a lone quote from counting as both the opening and the closing one.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
        return v.substr(1, v.size() - 2);
    }
    return v;
}

bool ParseHexColor(std::string_view v, glm::vec4& out) {
    if (v.empty() || v.front() != '#' || (v.size() != 7 && v.size() != 9)) {
        return false;
    }
    float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    // Runs three times for #rrggbb and four for #rrggbbaa; without the last pair, alpha stays 1.
    for (size_t c = 0; c * 2 + 1 < v.size(); ++c) {
        unsigned byte = 0;
        const char* first = v.data() + 1 + c * 2;
        const auto [end, error] = std::from_chars(first, first + 2, byte, 16);
        // Parsing can stop early without an error, so "1g" is caught by the end check. out is
        // untouched on failure.
        if (error != std::errc() || end != first + 2) {
            return false;
        }
        channels[c] = static_cast<float>(byte) / 255.0f;
    }
    out = {channels[0], channels[1], channels[2], channels[3]};
    return true;
}

bool ParseSize(std::string_view v, float& out) {
    const auto [end, error] = std::from_chars(v.data(), v.data() + v.size(), out);
    // The whole value must be a number above zero, so "12px" and "0" are refused and the tag stays
    // text.
    return error == std::errc() && end == v.data() + v.size() && out > 0.0f;
}

} // namespace

// Rebuilds the style from the base and the innermost open tags, so a closer falls back to the
// enclosing tag's value. With a base alpha of 0.5, an opaque colour tag ends up at 0.5.
void RichText::PushStyle() {
    Style s = _base;
    s.bold = _base.bold || _bold > 0;
    if (!_colors.empty()) {
        s.color = _colors.back();
        s.color.w *= _base.color.w;
    }
    if (!_sizes.empty()) {
        s.size = _sizes.back();
    }
    _styles.push_back(s);
}

// Bold is a count, so an inner </b> leaves an outer <b> in force. Each kind closes on its own, so
// tags of different kinds may overlap.
bool RichText::ApplyTag(std::string_view tag) {
    glm::vec4 color{1.0f};
    float size = 0.0f;
    if (tag == "b") {
        ++_bold;
    } else if (tag == "/b" && _bold > 0) {
        --_bold;
    } else if (tag.starts_with("color=") && ParseHexColor(Unquote(tag.substr(6)), color)) {
        _colors.push_back(color);
    } else if (tag == "/color" && !_colors.empty()) {
        _colors.pop_back();
    } else if (tag.starts_with("size=") && ParseSize(Unquote(tag.substr(5)), size)) {
        _sizes.push_back(size);
    } else if (tag == "/size" && !_sizes.empty()) {
        _sizes.pop_back();
    } else {
        return false;
    }
    PushStyle();
    return true;
}

void RichText::Parse(std::string_view text, bool markup, const Style& base) {
    _chars.clear();
    _styles.clear();
    _colors.clear();
    _sizes.clear();
    _bold = 0;
    _base = base;
    _styles.push_back(base);
    size_t i = 0;
    while (i < text.size()) {
        if (markup && text[i] == '<') {
            // In "a < b <b>x" the first '<' pairs with the only '>', is refused and becomes text;
            // the second '<' is then tried on its own and works.
            const size_t close = text.find('>', i + 1);
            if (close != std::string_view::npos && ApplyTag(text.substr(i + 1, close - i - 1))) {
                i = close + 1;
                continue;
            }
        }
        const int style = static_cast<int>(_styles.size()) - 1;
        _chars.push_back({NextCodepoint(text, i), style});
    }
}

} // namespace engine::gl
