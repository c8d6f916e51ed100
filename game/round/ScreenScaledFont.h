#pragma once

#include "engine/core/Component.h"

// Keeps the label on its object at `baseSize` pixels for a 720-pixel-high screen, scaled with the
// screen's height (from half to twice), so a panel laid out in screen fractions reads the same at
// 1280 x 720 and at 640 x 360.
class ScreenScaledFont : public engine::Component {
public:
    float baseSize = 24.0f;

    void OnEnable() override { Apply(); }
    void LateUpdate() override { Apply(); }

    // The screen's height over 720, within [0.5, 2].
    static float Scale();

private:
    void Apply();
};
