#pragma once

#include <glm/vec2.hpp>

#include "engine/core/SceneObject.h"

// Builds the two rewarded boost buttons among the HUD's controls, above the run and jump buttons
// (so a death hides them with the controls), and the RewardAdsController that shows and hides them.
// Each button carries its badges ("FREE", "AD"), its attention glow, and for the speed boost the
// rings of a running free or paid boost. Call inside an ObjectBatch, after the player.
class BoostButtonsTemplate {
public:
    // Pixel offsets from the screen's bottom-right corner: the speed button over the run toggle,
    // the health button over the jump button.
    static constexpr glm::vec2 SPEED_MIN{-372.0f, 228.0f}, SPEED_MAX{-248.0f, 352.0f};
    static constexpr glm::vec2 HEALTH_MIN{-212.0f, 228.0f}, HEALTH_MAX{-88.0f, 352.0f};

    static engine::SceneObject& Spawn();
};
