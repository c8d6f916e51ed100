#pragma once

#include <glm/vec2.hpp>

namespace engine {

// A screen rectangle in pixels, origin bottom-left.
struct Rect {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};

    // Half-open: min inclusive, max exclusive, so neighbouring rects never share a point.
    bool Contains(glm::vec2 p) const { return p.x >= min.x && p.y >= min.y && p.x < max.x && p.y < max.y; }
    glm::vec2 center() const { return (min + max) * 0.5f; }
    glm::vec2 size() const { return max - min; }
};

} // namespace engine
