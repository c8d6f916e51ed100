// The bands are the player's (IsMocHP1/IsMocHP2, strict bounds). Their edges are placed so the
// overlay only ever grows as health falls: a fraction of exactly 0.67 shows the middle band's two
// overlays, and full health or more shows none.
#include "game/hud/BloodUI.h"

#include "engine/core/SceneObject.h"
#include "game/player/SC_FPSController.h"

namespace {
constexpr float TOP_BAND = 0.67f;
constexpr float MIDDLE_BAND = 0.33f;
} // namespace

int BloodUI::Steps(float p) {
    if (p >= 1.0f) {
        return 0;
    }
    if (p > TOP_BAND) {
        return 1;
    }
    if (p > MIDDLE_BAND) {
        return 2;
    }
    return 3; // also a fraction that is not a number: better too much blood than none
}

void BloodUI::Start() {
    if (!playerController) {
        playerController = SC_FPSController::instance;
    }
}

void BloodUI::Update() {
    const SC_FPSController* player = playerController.get();
    if (!player) {
        return;
    }
    const int steps = Steps(player->CalculatePercentHP());
    for (int i = 0; i < static_cast<int>(bloodSprites.size()); ++i) {
        if (engine::SceneObject* sprite = bloodSprites[static_cast<std::size_t>(i)].get()) {
            const bool on = i < steps;
            if (sprite->activeSelf() != on) {
                sprite->SetActive(on);
            }
        }
    }
}
