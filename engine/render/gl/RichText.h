#pragma once

#include <glm/vec4.hpp>
#include <string_view>
#include <vector>

namespace engine::gl {

// A label's text as styled characters: UTF-8 decoded (a malformed byte reads as U+FFFD) and, with
// markup on, the tags <b>, <color=#rrggbb>, <color=#rrggbbaa>, <size=N> and their closers, which nest.
// Anything else that looks like a tag, and a closer with nothing open, stays text. A colour tag's
// alpha is multiplied by the base colour's, so fading a label fades its coloured words too.
// Keeps its buffers between calls.
class RichText {
public:
    struct Style {
        bool bold = false;
        glm::vec4 color{1.0f};
        float size = 24.0f;
    };
    struct Char {
        char32_t codepoint = 0;
        int style = 0; // index into styles()
    };

    void Parse(std::string_view text, bool markup, const Style& base);
    const std::vector<Char>& chars() const { return _chars; }
    // The first one is the base style.
    const std::vector<Style>& styles() const { return _styles; }

private:
    // Applies the tag between '<' and '>' (exclusive); false when it is not one of ours.
    bool ApplyTag(std::string_view tag);
    void PushStyle();

    std::vector<Char> _chars;
    std::vector<Style> _styles;
    Style _base;
    int _bold = 0;
    std::vector<glm::vec4> _colors;
    std::vector<float> _sizes;
};

} // namespace engine::gl
