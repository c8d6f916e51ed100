/*
 * Draws three levels as rows of pips by swapping sprites. SetData first puts offSprite on every
 * pip and then lights the first ones of each row, so pips from a higher earlier level do not stay
 * on.
 */
#include "game/menu/CharacterStasUI.h"

#include <algorithm>

#include "engine/ui/Image.h"
#include "game/state/PlayerConfig.h"

namespace {

void TurnOn(std::vector<engine::Ref<engine::Image>>& pips, int level, const std::string& sprite) {
    // The level is clamped to the row: with 5 pips, a level of 7 lights all 5 and -1 lights none.
    const int n = std::clamp(level, 0, static_cast<int>(pips.size()));
    for (int i = 0; i < n; ++i) {
        if (engine::Image* pip = pips[static_cast<std::size_t>(i)].get()) {
            pip->sprite = sprite;
        }
    }
}

} // namespace

void CharacterStasUI::DisableAll() {
    for (auto* row : {&staminaStas, &speedStas, &healthStas}) {
        for (auto& pip : *row) {
            if (engine::Image* image = pip.get()) {
                image->sprite = offSprite;
            }
        }
    }
}

void CharacterStasUI::SetData(const PlayerConfig& playerConfig) {
    DisableAll();
    TurnOn(staminaStas, playerConfig.staminaLevel, onSprite);
    TurnOn(speedStas, playerConfig.speedLevel, onSprite);
    TurnOn(healthStas, playerConfig.healthLevel, onSprite);
}
