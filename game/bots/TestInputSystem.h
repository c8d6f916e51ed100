#pragma once

#include <string>

#include "engine/core/Component.h"

// Logs "Transform" in each frame the named touch button goes down, to check a button's wiring.
class TestInputSystem : public engine::Component {
public:
    std::string transformButton = "Transform";

    void Update() override;
};
