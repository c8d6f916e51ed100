#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Image;
}

class SC_FPSController;
struct FloatVariable;

// The health bar: fills with the health cell over the character's full health (MAX_HP), so a
// full 60-HP character shows a full bar.
class HPBar : public engine::Component {
public:
    FloatVariable* hpSO = nullptr;
    engine::Ref<engine::Image> hpFillImg;
    // Whose MAX_HP is full; the level's player when unset at start, 100 without one.
    engine::Ref<SC_FPSController> playerController;

    void Start() override;
    void Update() override;
};
