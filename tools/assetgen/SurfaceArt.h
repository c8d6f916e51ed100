#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "Picture.h"

namespace assetgen {

// The level surfaces: 256 x 256, seamlessly tileable, light and nearly grey, since the renderer
// multiplies them by each box's colour.
class SurfaceArt {
public:
    static constexpr int kSize = 256;

    // tiles, planks, wallpaper, brick, carpet, concrete.
    static const std::vector<std::string>& Names();
    // The surface `name` (one of Names(); anything else gives a flat grey).
    static Picture Draw(std::string_view name);
};

} // namespace assetgen
