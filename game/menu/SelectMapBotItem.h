#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Image;
class Label;
} // namespace engine

// One item of a map list or a nextbot list; selecting it stores its id.
class SelectMapBotItem : public engine::Component {
public:
    engine::Ref<engine::Image> backgroundImg;
    engine::Ref<engine::Label> txtMode;
    std::string mode_selected;
    std::string mode_unselected;
    int id = 0;
    bool isMap = true;

    void Select();
    void DeSelect();
};
