/*
 * Copies one entry of the picture list and one of the mask list onto the shared material. Start
 * tries first, and Update keeps polling while botId is still -1. Whichever finds an id calls
 * Apply, which also switches the component off.
 */
#include "game/bots/BotLoader.h"

#include <string>

#include "engine/core/Log.h"
#include "game/state/GameData.h"

void BotLoader::Start() {
    if (GameData::botId != -1) {
        Apply(GameData::botId);
    }
}

void BotLoader::Update() {
    if (!_applied && GameData::botId != -1) {
        Apply(GameData::botId);
    }
}

void BotLoader::Apply(int botId) {
    // Marked before the checks, so a missing material or a bad index is logged once and not tried
    // again each frame.
    _applied = true;
    SetEnabled(false);
    if (!material) {
        engine::Log::Error("BotLoader: no material to put the monster on");
        return;
    }
    const auto index = static_cast<std::size_t>(botId);
    // Both lists must cover the index: with 10 sprites and 8 masks, id 8 is refused.
    if (botId < 0 || index >= botSprites.size() || index >= botMasks.size()) {
        engine::Log::Error("BotLoader: no sprite or mask for monster " + std::to_string(botId) + " (" +
                           std::to_string(botSprites.size()) + " sprites, " + std::to_string(botMasks.size()) +
                           " masks)");
        return;
    }
    material->SetTexture(MAIN_TEX, botSprites[index]);
    material->SetTexture(MASK_TEX, botMasks[index]);
}
