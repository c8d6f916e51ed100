/*
 * Each frame divides the stamina cell by the player's maximum and writes the result to the fill
 * image.
 */
#include "game/hud/StaminaBar.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Image.h"
#include "game/player/SC_FPSController.h"
#include "game/state/FloatVariable.h"
#include "game/state/GameConfig.h"

float StaminaBar::Fraction(float value, float maximum) {
    // `!(maximum > 0)` also rejects a NaN maximum, and clamp would pass a NaN value on. With a
    // maximum of 150, 75 gives 0.5 and 200 gives 1.
    if (!(maximum > 0.0f) || std::isnan(value)) {
        return 0.0f;
    }
    return std::clamp(value / maximum, 0.0f, 1.0f);
}

void StaminaBar::Start() {
    if (!playerController) {
        playerController = SC_FPSController::instance;
    }
}

void StaminaBar::Update() {
    engine::Image* fill = staminaFillImg.get();
    if (!fill || !staminaSO) {
        return;
    }
    // Read every frame: the player takes its record in its own start, which may come after ours.
    float maximum = FALLBACK_MAX;
    if (const SC_FPSController* player = playerController.get();
        player && player->gameConfig && player->gameConfig->stamina > 0) {
        maximum = static_cast<float>(player->gameConfig->stamina);
    }
    fill->fillAmount = Fraction(staminaSO->value, maximum);
}
