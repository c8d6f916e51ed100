/*
 * Converts between colour texts and four-channel float vectors. Parse brings both names and
 * hexadecimal digits to one packed 32-bit number, red in the top byte and alpha in the lowest, and
 * FromRgba splits that into channels from 0 to 1. ToText goes the other way straight from the
 * floats and writes eight digits, a form that Parse reads back.
 */
#include "game/services/HtmlColour.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace {

// Gives 0 to 15, or -1 for a character that is not a hexadecimal digit; Parse relies on the
// negative value to refuse the text.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

struct NamedColour {
    std::string_view name;
    std::uint32_t rgba;
};

constexpr std::array<NamedColour, 22> NAMES = {{
    {"red", 0xFF0000FF},       {"cyan", 0x00FFFFFF},    {"blue", 0x0000FFFF},   {"darkblue", 0x0000A0FF},
    {"lightblue", 0xADD8E6FF}, {"purple", 0x800080FF},  {"yellow", 0xFFFF00FF}, {"lime", 0x00FF00FF},
    {"fuchsia", 0xFF00FFFF},   {"white", 0xFFFFFFFF},   {"silver", 0xC0C0C0FF}, {"grey", 0x808080FF},
    {"gray", 0x808080FF},      {"black", 0x000000FF},   {"orange", 0xFFA500FF}, {"brown", 0xA52A2AFF},
    {"maroon", 0x800000FF},    {"green", 0x008000FF},   {"olive", 0x808000FF},  {"navy", 0x000080FF},
    {"teal", 0x008080FF},      {"magenta", 0xFF00FFFF},
}};

// Dividing by 255 makes a full byte exactly 1.0; 0x80 becomes 128 / 255, about 0.502.
glm::vec4 FromRgba(std::uint32_t rgba) {
    return {static_cast<float>((rgba >> 24) & 0xFF) / 255.0f, static_cast<float>((rgba >> 16) & 0xFF) / 255.0f,
            static_cast<float>((rgba >> 8) & 0xFF) / 255.0f, static_cast<float>(rgba & 0xFF) / 255.0f};
}

} // namespace

std::optional<glm::vec4> HtmlColour::Parse(std::string_view text) {
    if (text.empty()) {
        return std::nullopt;
    }
    if (text[0] != '#') {
        // Only A to Z are folded, so the match does not depend on the locale. The names in the
        // table must stay lower case to be found.
        std::string lower(text);
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
        for (const NamedColour& named : NAMES) {
            if (named.name == lower) {
                return FromRgba(named.rgba);
            }
        }
        return std::nullopt;
    }
    const std::string_view digits = text.substr(1);
    std::array<int, 8> d{};
    // This length check must come before the loop below, since d has room for eight digits.
    if (digits.size() != 3 && digits.size() != 4 && digits.size() != 6 && digits.size() != 8) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < digits.size(); ++i) {
        d[i] = HexDigit(digits[i]);
        if (d[i] < 0) {
            return std::nullopt;
        }
    }
    std::uint32_t rgba = 0;
    if (digits.size() <= 4) {
        // Short forms repeat each digit: "#F80" is "#FF8800".
        for (std::size_t i = 0; i < 4; ++i) {
            // Multiplying by 17 repeats a digit: 8 * 17 is 136, which is 0x88. With three digits
            // the fourth round takes 0xF, so alpha becomes 255.
            const int v = i < digits.size() ? d[i] : 0xF;
            rgba = (rgba << 8) | static_cast<std::uint32_t>(v * 17);
        }
    } else {
        for (std::size_t i = 0; i < 4; ++i) {
            // With six digits the last round finds 2 * 3 < 6 false and uses 0xFF, so a missing
            // alpha means opaque.
            const int v = 2 * i < digits.size() ? d[2 * i] * 16 + d[2 * i + 1] : 0xFF;
            rgba = (rgba << 8) | static_cast<std::uint32_t>(v);
        }
    }
    return FromRgba(rgba);
}

std::string HtmlColour::ToText(const glm::vec4& colour) {
    static constexpr char HEX[] = "0123456789ABCDEF";
    std::string text = "#";
    for (int i = 0; i < 4; ++i) {
        const float c = colour[i];
        // NaN reads as 0.
        const float clamped = c > 0.0f ? std::min(c, 1.0f) : 0.0f;
        // A channel of 0.5 gives 127.5, which rounds to 128 and is written as "80".
        const int v = static_cast<int>(std::lround(clamped * 255.0f));
        text += HEX[v >> 4];
        text += HEX[v & 0xF];
    }
    return text;
}
