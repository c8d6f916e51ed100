#pragma once

#include <glm/vec4.hpp>
#include <string>

#include "engine/ui/Widget.h"

namespace engine {

// Text in its rect. Blocks touches under it.
class Label : public Widget {
public:
    std::string text;
    float fontSize = 24.0f;
    glm::vec4 color{1.0f};
    // The text carries markup such as <b> and <color=#ff0000> for the renderer.
    bool richText = false;
};

} // namespace engine
