/*
 * Shows one portrait and stores its id as the chosen character when selected; SetDisable leaves
 * the stored id alone.
 */
#include "game/menu/SelectCharItem.h"

#include "engine/ui/Image.h"
#include "game/state/GameData.h"

// The id is set even when there is no image to update, so SetSelected can still store it.
void SelectCharItem::SetData(const std::string& disable, int itemId) {
    id = itemId;
    if (engine::Image* image = charImg.get()) {
        image->sprite = disable;
    }
}

void SelectCharItem::SetSelected() {
    if (engine::Image* image = charImg.get()) {
        image->sprite = enableSprite;
    }
    GameData::charId = id;
}

void SelectCharItem::SetDisable() {
    if (engine::Image* image = charImg.get()) {
        image->sprite = enableSprite;
    }
}
