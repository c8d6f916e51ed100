#pragma once

#include <glm/vec2.hpp>

#include "engine/core/Component.h"

// Keeps the snapping list on its object at `itemSize` and `spacing` pixels for a 720-pixel-high
// screen, scaled with the screen's height as the menu's fonts are.
class SnapListScaler : public engine::Component {
public:
    glm::vec2 itemSize{180.0f, 270.0f};
    float spacing = 200.0f;

    void OnEnable() override { Apply(); }
    void Update() override { Apply(); }

private:
    void Apply();
};
