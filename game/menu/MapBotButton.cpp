/*
 * Steps through the bots in allBots, one per click, and stores the index in GameData. Start reads
 * the list size once and shows the name for currId without storing it; from then on Change updates
 * the index, sprite, stored id and name together.
 */
#include "game/menu/MapBotButton.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/audio/SimpleSoundManager.h"
#include "game/state/BotConfig.h"
#include "game/state/GameData.h"
#include "game/state/ListBotSO.h"

namespace {
// Gives null for a missing list or an index outside it, so callers test the result before use.
const BotConfig* Entry(const ListBotSO* bots, int id) {
    if (!bots || id < 0 || id >= static_cast<int>(bots->listBots.size())) {
        return nullptr;
    }
    return bots->listBots[static_cast<std::size_t>(id)];
}
} // namespace

void MapBotButton::Start() {
    btn = sceneObject().GetComponent<engine::Button>();
    if (engine::Button* b = btn.get()) {
        b->onClick.Subscribe([this] { Change(); });
    }
    maxId = allBots ? static_cast<int>(allBots->listBots.size()) : 0;
    ShowName();
}

void MapBotButton::ShowName() {
    if (const BotConfig* bot = Entry(allBots, currId); bot && txtName) {
        txtName->text = bot->botName;
    }
}

void MapBotButton::Change() {
    // With three bots the index runs 0, 1, 2, 0; with an empty list it stays at 0.
    currId = currId + 1 >= maxId ? 0 : currId + 1;
    if (const BotConfig* bot = Entry(allBots, currId); bot && img) {
        img->sprite = bot->sprite;
    }
    GameData::botId = currId;
    SimpleSoundManager::PlayClickSelect();
    ShowName();
}
