/*
 * Stores this item's bot id in GameData on a click and turns its indicator on. SelectBot leaves
 * the indicators of other items as they are; turning one off takes a call to its DeSelect.
 */
#include "game/menu/BotItemUI.h"

#include "engine/ui/Button.h"
#include "game/state/GameData.h"

void BotItemUI::Awake() {
    _button = sceneObject().GetComponent<engine::Button>();
    if (engine::Button* b = _button.get()) {
        b->onClick.Subscribe([this] { SelectBot(); });
    }
}

void BotItemUI::SelectBot() {
    GameData::botId = botId;
    if (engine::SceneObject* indicator = selectedIndicator.get()) {
        indicator->SetActive(true);
    }
}

void BotItemUI::DeSelect() {
    if (engine::SceneObject* indicator = selectedIndicator.get()) {
        indicator->SetActive(false);
    }
}
