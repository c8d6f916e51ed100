#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace engine {
class Button;
}

// A button that stores one nextbot and shows its indicator.
class BotItemUI : public engine::Component {
public:
    engine::Ref<engine::Button> _button;
    engine::Ref<engine::SceneObject> selectedIndicator;
    int botId = 0;

    void Awake() override;
    void SelectBot();
    void DeSelect();
};
