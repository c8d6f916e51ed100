#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "Painter.h"

namespace assetgen {

// Portraits of the player characters: a figure on an opaque card, for the menu and the figure's front.
class CharacterArt {
public:
    // The characters that have their own drawing.
    static const std::vector<std::string>& KnownIds();
    // Draws the portrait of `id`; an id without its own drawing gets a plain figure in a colour taken
    // from its name, so a new character never lacks a picture.
    static void Draw(std::string_view id, Painter& painter);
};

} // namespace assetgen
