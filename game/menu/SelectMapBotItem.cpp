/*
 * Switches one list item between its two looks and, on selection, stores its id. DeSelect changes
 * only the look, so clearing other items cannot overwrite the stored choice.
 */
#include "game/menu/SelectMapBotItem.h"

#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/state/GameData.h"

void SelectMapBotItem::Select() {
    if (engine::Image* bg = backgroundImg.get()) {
        bg->sprite = mode_selected;
    }
    if (engine::Label* t = txtMode.get()) {
        t->color = {0.0f, 0.0f, 0.0f, 1.0f};
    }
    // The same class serves both lists; isMap decides whether the id goes to mapId or botId.
    if (isMap) {
        GameData::mapId = id;
    } else {
        GameData::botId = id;
    }
}

void SelectMapBotItem::DeSelect() {
    if (engine::Image* bg = backgroundImg.get()) {
        bg->sprite = mode_unselected;
    }
    if (engine::Label* t = txtMode.get()) {
        t->color = {1.0f, 1.0f, 1.0f, 1.0f};
    }
}
