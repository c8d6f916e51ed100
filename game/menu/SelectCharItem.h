#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Image;
}

// A portrait of the character list.
class SelectCharItem : public engine::Component {
public:
    engine::Ref<engine::Image> charImg;
    std::string enableSprite;
    int id = 0;

    // Stores the id and shows `disable`.
    void SetData(const std::string& disable, int itemId);
    // Shows enableSprite and makes this the chosen character.
    void SetSelected();
    // Shows enableSprite without choosing it.
    void SetDisable();
};
