#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
}

// A component that acts on the button of its own object.
class BaseButton : public engine::Component {
public:
    engine::Ref<engine::Button> _button;

    void Awake() override;
};
