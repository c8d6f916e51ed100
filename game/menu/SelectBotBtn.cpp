/*
 * Runs one grid button. A tap passes the button's index to the grid, which clears the highlights
 * and calls Select back on the chosen button, so the tap handler itself changes no sprite.
 */
#include "game/menu/SelectBotBtn.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/audio/SimpleSoundManager.h"
#include "game/menu/SelectBotGrid.h"

void SelectBotBtn::Awake() {
    btn = sceneObject().GetComponent<engine::Button>();
    if (engine::Button* b = btn.get()) {
        b->onClick.Subscribe([this] { OnButtonClick(); });
    }
}

// Always leaves the button unselected, so a highlight has to be applied afterwards, as the grid's
// InitData does once the buttons are filled.
void SelectBotBtn::SetData(const std::string& icon, int buttonIndex, SelectBotGrid& grid) {
    if (engine::Image* image = botIcon.get()) {
        image->sprite = icon;
    }
    if (engine::Image* bg = backgroundImg.get()) {
        bg->sprite = un_selectedSprite;
    }
    gridControl = &grid;
    index = buttonIndex;
    selected = false;
}

void SelectBotBtn::OnButtonClick() {
    if (SelectBotGrid* grid = gridControl.get()) {
        grid->SelectBot(index);
    }
    SimpleSoundManager::PlayClickSelect();
}

void SelectBotBtn::Select() {
    if (engine::Image* bg = backgroundImg.get()) {
        bg->sprite = selectedSprite;
    }
    selected = true;
}

void SelectBotBtn::UnSelect() {
    if (engine::Image* bg = backgroundImg.get()) {
        bg->sprite = un_selectedSprite;
    }
    selected = false;
}
