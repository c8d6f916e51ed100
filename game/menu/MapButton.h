#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class Image;
class Label;
} // namespace engine

// A single button that cycles through the maps, storing each one it shows.
class MapButton : public engine::Component {
public:
    int currId = 0;
    int maxId = 0;
    engine::Ref<engine::Image> img;
    engine::Ref<engine::Label> txtName;
    engine::Ref<engine::Button> btn;
    std::vector<std::string> mapSprites;
    std::vector<std::string> mapNames;

    void Start() override;
    void Change();
    void SetSprite();

private:
    void ShowName();
};
