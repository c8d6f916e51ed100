#pragma once

#include <glm/vec4.hpp>
#include <optional>
#include <string>
#include <string_view>

// Colours as remote texts carry them: "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" (hexadecimal, any
// case) or one of the common colour names ("red", "white", "grey", ...).
class HtmlColour {
public:
    HtmlColour() = delete;

    // None for anything else, including surrounding blanks.
    static std::optional<glm::vec4> Parse(std::string_view text);
    // "#RRGGBBAA", upper case; channels are clamped to 0..1 and rounded to the nearest step of 1/255.
    static std::string ToText(const glm::vec4& colour);
};
