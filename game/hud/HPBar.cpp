#include "game/hud/HPBar.h"

#include "engine/ui/Image.h"
#include "game/hud/StaminaBar.h"
#include "game/player/SC_FPSController.h"
#include "game/state/FloatVariable.h"

namespace {
constexpr float FALLBACK_MAX_HP = 100.0f;
}

void HPBar::Start() {
    if (!playerController) {
        playerController = SC_FPSController::instance;
    }
}

void HPBar::Update() {
    engine::Image* fill = hpFillImg.get();
    if (!fill || !hpSO) {
        return;
    }
    // MAX_HP is set in the player's start, which may come after ours: read it every frame.
    const SC_FPSController* player = playerController.get();
    const float maximum = player && player->MAX_HP > 0.0f ? player->MAX_HP : FALLBACK_MAX_HP;
    fill->fillAmount = StaminaBar::Fraction(hpSO->value, maximum);
}
