#pragma once

#include <glm/vec4.hpp>
#include <string>

#include "engine/ui/Widget.h"

namespace engine {

enum class TextAlign { Left, Center, Right };
enum class VerticalAlign { Top, Middle, Bottom };

// Text in its rect, wrapped at spaces to its width. Blocks touches under it.
class Label final : public Widget {
public:
    std::string text;
    // Em size in pixels.
    float fontSize = 24.0f;
    glm::vec4 color{1.0f};
    // The text carries markup such as <b> and <color=#ff0000> for the renderer.
    bool richText = false;
    // Where each line sits across the rect, and the block of lines up and down it.
    TextAlign align = TextAlign::Center;
    VerticalAlign verticalAlign = VerticalAlign::Middle;
};

} // namespace engine
