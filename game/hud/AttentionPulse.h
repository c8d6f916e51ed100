#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Image;
}

// The attention animation of a HUD button: while enabled, a glow around the button breathes in and
// out; disabled, the glow is gone. Switched on and off by its button.
class AttentionPulse : public engine::Component {
public:
    static constexpr float PERIOD_SECONDS = 1.2f;
    static constexpr float MAX_ALPHA = 0.9f;

    engine::Ref<engine::Image> glow;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    float _phase = 0.0f;
};
