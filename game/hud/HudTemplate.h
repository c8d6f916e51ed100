#pragma once

#include <glm/vec2.hpp>

namespace engine {
class SceneObject;
}

class NoiseFX;
class SC_FPSController;
class ToggleButtonInputUI;

// The HUD bars and screen effects. The player's template adds the health and stamina bars, the
// blood overlay, the run button and the death view's colour (on the player's die camera, shown at
// death); the round UI adds the speed-boost bar to its speed effect and keeps the static noise of a
// chasing nextbot ("Noise FX"). Call inside an ObjectBatch.
class HudTemplate {
public:
    // Pixel offsets from the top-left corner: under the finger label, one row each.
    static constexpr glm::vec2 HP_BAR_MIN{20.0f, -110.0f}, HP_BAR_MAX{320.0f, -80.0f};
    static constexpr glm::vec2 STAMINA_BAR_MIN{20.0f, -150.0f}, STAMINA_BAR_MAX{320.0f, -120.0f};
    static constexpr glm::vec2 BOOST_BAR_MIN{20.0f, -190.0f}, BOOST_BAR_MAX{320.0f, -160.0f};
    // Under the bars, for the coin counter.
    static constexpr glm::vec2 COIN_INFO_MIN{20.0f, -250.0f}, COIN_INFO_MAX{220.0f, -200.0f};
    // The static's strength runs from none at this distance to the strongest at the nextbot's touch.
    static constexpr float NOISE_DISTANCE = 25.0f;
    static constexpr float MAX_NOISE_ALPHA = 0.5f;
    static constexpr float DEATH_FADE_SECONDS = 1.5f;

    // The blood, first, so it lies under the controls.
    static void AddBlood(engine::SceneObject& hud, SC_FPSController& fps);
    // Health and stamina.
    static void AddBars(engine::SceneObject& hud, SC_FPSController& fps);
    // In the group shown while a boost runs; it reads the player's boost cell.
    static void AddBoostBar(engine::SceneObject& speedyEffect);
    // The run button on `button`, an object with its rect and picture; its on-state shows a ring.
    static ToggleButtonInputUI& AddRunButton(engine::SceneObject& button, SC_FPSController& fps);
    // The static over the picture and its hiss, on an object of its own.
    static NoiseFX& AddNoiseFX();
    static void AddDeathView(SC_FPSController& fps);
};
