#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Image;
}

class SC_FPSController;
struct FloatVariable;

// The stamina bar: fills with the stamina cell over the difficulty's full stamina, so a full
// player always shows a full bar whatever that maximum is.
class StaminaBar : public engine::Component {
public:
    FloatVariable* staminaSO = nullptr;
    engine::Ref<engine::Image> staminaFillImg;
    // Whose difficulty record gives the full stamina; the level's player when unset at start.
    engine::Ref<SC_FPSController> playerController;

    // Full stamina when the player has no difficulty record yet (or one without stamina).
    static constexpr float FALLBACK_MAX = 100.0f;

    void Start() override;
    void Update() override;

    // 0..1 of `maximum`; 0 for a maximum of 0 or less.
    static float Fraction(float value, float maximum);
};
