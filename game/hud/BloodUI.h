#pragma once

#include <array>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class SceneObject;
}

class SC_FPSController;

// The blood overlay in three steps of injury, from the player's health fraction every frame:
// none at full health, light in the top band, light and medium in the middle band, all three below.
class BloodUI : public engine::Component {
public:
    // Light, medium, heavy.
    std::array<engine::Ref<engine::SceneObject>, 3> bloodSprites;
    // The level's player when unset at start.
    engine::Ref<SC_FPSController> playerController;

    void Start() override;
    void Update() override;

    // How many of the three overlays show at health fraction `p` (0 to 3).
    static int Steps(float p);
};
