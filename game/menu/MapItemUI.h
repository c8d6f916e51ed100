#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace engine {
class Button;
}

// A button that stores one map and shows its indicator.
class MapItemUI : public engine::Component {
public:
    engine::Ref<engine::Button> _button;
    engine::Ref<engine::SceneObject> selectedIndicator;
    int mapId = 0;

    void Awake() override;
    void SelectMap();
    void DeSelect();
};
