#pragma once

#include <glm/vec4.hpp>
#include <string>

#include "engine/ui/Widget.h"

namespace engine {

// A sprite, or a plain rectangle of colour, filling its rect. Blocks touches under it.
class Image : public Widget {
public:
    // A sprite name the renderer resolves; empty = plain colour.
    std::string sprite;
    glm::vec4 color{1.0f};
    // 0..1: the part of the sprite drawn, from the left (bars, cool-down rings).
    float fillAmount = 1.0f;
};

} // namespace engine
