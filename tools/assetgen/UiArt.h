#pragma once

#include <string>
#include <vector>

#include "Picture.h"

namespace assetgen {

// The interface pictures: mostly white so widgets tint them with their colour, plus the coloured
// icons, the coin, the alert vignette and the static.
class UiArt {
public:
    struct Sprite {
        std::string name; // file name under textures/ui/, without ".png"
        Picture picture;  // drawn at `supersample` times the file's size
        int supersample;
    };

    // Every interface picture, in a fixed order.
    static std::vector<Sprite> DrawAll();
};

} // namespace assetgen
