#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class Image;
class Label;
} // namespace engine
struct ListBotSO;

// A single button that cycles through the nextbots, storing each one it shows.
class MapBotButton : public engine::Component {
public:
    const ListBotSO* allBots = nullptr;
    int currId = 0;
    int maxId = 0;
    engine::Ref<engine::Image> img;
    engine::Ref<engine::Label> txtName;
    engine::Ref<engine::Button> btn;

    void Start() override;
    void Change();

private:
    void ShowName();
};
