/*
 * Fills the portraits from the roster and follows the scroll list. Awake numbers the items by
 * position, and Update compares those ids with the centred index each frame to refresh the
 * backgrounds and the stats. The choice is written to GameData only when Next is tapped, then
 * logged, before the stage panel opens.
 */
#include "game/menu/SelectCharacterScreen.h"

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/SnapScrollList.h"
#include "game/audio/SimpleSoundManager.h"
#include "game/menu/CharacterStasUI.h"
#include "game/menu/SelectCharItem.h"
#include "game/menu/UIFlowManager.h"
#include "game/services/CoreAnalytic.h"
#include "game/state/GameData.h"
#include "game/state/ListPlayerSO.h"
#include "game/state/PlayerConfig.h"

using Quessa::Drovik::SDKs::Analytic::CoreAnalytic;

namespace {
// Indexed by character id, so the order must match the roster's: id 3 gives "sizzler".
constexpr std::string_view CHAR_WORDS[] = {"axeman", "spider", "zombie", "sizzler", "brask_bomb", "prismo", "clasper"};
} // namespace

void SelectCharacterScreen::Awake() {
    for (std::size_t i = 0; i < selectCharItems.size(); ++i) {
        SelectCharItem* item = selectCharItems[i].get();
        if (!item) {
            continue;
        }
        // Set here as well as in SetData, because an item without a roster entry skips SetData but
        // Update still compares its id.
        item->id = static_cast<int>(i);
        if (allPlayer && i < allPlayer->listPlayers.size() && allPlayer->listPlayers[i]) {
            item->SetData(allPlayer->listPlayers[i]->sprite, static_cast<int>(i));
        }
    }
    if (engine::Button* next = nextBtn.get()) {
        next->onClick.Subscribe([this] { OnNextBtnClick(); });
    }
    if (engine::SnapScrollList* list = snapList.get()) {
        list->onItemSelected.Subscribe([](int) {
            SimpleSoundManager::PlayClickSelect();
        });
        list->SelectItem(0, true);
        list->onItemSelected.Invoke(0);
    }
}

void SelectCharacterScreen::Update() {
    const engine::SnapScrollList* list = snapList.get();
    if (!list) {
        return;
    }
    const int centred = list->selectedIndex();
    // Without a selected sprite the backgrounds keep whatever they already show.
    if (!selectedSprite.empty()) {
        for (const auto& ref : selectCharItems) {
            if (auto* bg = ref ? ref->sceneObject().GetComponent<engine::Image>() : nullptr) {
                bg->sprite = ref->id == centred ? selectedSprite : unselectedSprite;
            }
        }
    }
    CharacterStasUI* stas = stasUI.get();
    if (!stas || !allPlayer) {
        return;
    }
    // A negative index becomes a huge unsigned value, so the size check below rejects it too.
    const auto index = static_cast<std::size_t>(centred);
    if (index < allPlayer->listPlayers.size() && allPlayer->listPlayers[index]) {
        stas->SetData(*allPlayer->listPlayers[index]);
    }
}

void SelectCharacterScreen::OnNextBtnClick() {
    SimpleSoundManager::PlayBtnClick();
    // Without a list the previously stored character stays and is the one logged.
    if (const engine::SnapScrollList* list = snapList.get()) {
        GameData::charId = list->selectedIndex();
    }
    LogSelectChar(GameData::charId);
    if (UIFlowManager* flow = UIFlowManager::instance.get()) {
        flow->SelectStage();
    }
}

// Ids 0 to 6 have a word; -1 or 7 gives an empty view, which LogSelectChar takes as nothing to
// send.
std::string_view SelectCharacterScreen::CharWord(int charId) {
    if (charId < 0 || charId >= static_cast<int>(std::size(CHAR_WORDS))) {
        return {};
    }
    return CHAR_WORDS[charId];
}

void SelectCharacterScreen::LogSelectChar(int charId) {
    const std::string_view word = CharWord(charId);
    if (word.empty()) {
        return;
    }
    CoreAnalytic::LogEvent(true, "first_select_char_" + std::string(word));
    CoreAnalytic::LogEvent(false, "select_char_" + std::string(word));
}
