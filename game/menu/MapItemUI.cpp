/*
 * A press on the item's button writes its mapId to the shared GameData::mapId and lights its
 * indicator; a previously chosen item keeps its own indicator until DeSelect runs on it.
 */
#include "game/menu/MapItemUI.h"

#include "engine/ui/Button.h"
#include "game/state/GameData.h"

void MapItemUI::Awake() {
    _button = sceneObject().GetComponent<engine::Button>();
    if (engine::Button* b = _button.get()) {
        b->onClick.Subscribe([this] { SelectMap(); });
    }
}

void MapItemUI::SelectMap() {
    GameData::mapId = mapId;
    if (engine::SceneObject* indicator = selectedIndicator.get()) {
        indicator->SetActive(true);
    }
}

void MapItemUI::DeSelect() {
    if (engine::SceneObject* indicator = selectedIndicator.get()) {
        indicator->SetActive(false);
    }
}
