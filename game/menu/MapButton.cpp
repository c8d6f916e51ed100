/*
 * Steps through the maps, one per click, storing the index in GameData and showing its sprite and
 * name. The number of maps is the size of mapSprites, read once in Start.
 */
#include "game/menu/MapButton.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/audio/SimpleSoundManager.h"
#include "game/state/GameData.h"

void MapButton::Start() {
    btn = sceneObject().GetComponent<engine::Button>();
    if (engine::Button* b = btn.get()) {
        b->onClick.Subscribe([this] { Change(); });
    }
    maxId = static_cast<int>(mapSprites.size());
    ShowName();
}

void MapButton::ShowName() {
    // Names are a separate list from the sprites, so the index is checked against its own size;
    // past the end the label keeps its text.
    if (engine::Label* t = txtName.get(); t && currId >= 0 && currId < static_cast<int>(mapNames.size())) {
        t->text = mapNames[static_cast<std::size_t>(currId)];
    }
}

void MapButton::SetSprite() {
    if (engine::Image* image = img.get(); image && currId >= 0 && currId < static_cast<int>(mapSprites.size())) {
        image->sprite = mapSprites[static_cast<std::size_t>(currId)];
    }
}

void MapButton::Change() {
    // With four sprites, index 3 is followed by 0; with none it stays at 0.
    currId = currId + 1 >= maxId ? 0 : currId + 1;
    SetSprite();
    GameData::mapId = currId;
    SimpleSoundManager::PlayClickSelect();
    ShowName();
}
