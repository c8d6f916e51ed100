#pragma once

#include <glm/vec4.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "Painter.h"

namespace assetgen {

// The nextbots' faces: bold cartoon heads drawn in the painter's unit square, transparent around them.
class FaceArt {
public:
    // The monsters in roster order.
    static const std::vector<std::string>& Ids();
    // Draws the face of `id` (one of Ids(); anything else draws nothing and returns false).
    static bool Draw(std::string_view id, Painter& painter);
    // The menu badge's colour for `id`.
    static glm::vec4 BadgeColour(std::string_view id);
};

} // namespace assetgen
