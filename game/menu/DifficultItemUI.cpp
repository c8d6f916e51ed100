/*
 * Makes one difficulty selectable. A click clears the panel through DeselectAll, then highlights
 * this item and stores its difficulty in GameData. DeSelect undoes only the highlight and leaves
 * the stored difficulty alone.
 */
#include "game/menu/DifficultItemUI.h"

#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/audio/SimpleSoundManager.h"
#include "game/menu/SelectDifficultPanel.h"
#include "game/state/GameData.h"

void DifficultItemUI::Start() {
    _button = sceneObject().GetComponent<engine::Button>();
    if (engine::Button* b = _button.get()) {
        b->onClick.Subscribe([this] { SelectDifficult(); });
    }
}

void DifficultItemUI::SelectDifficult() {
    SimpleSoundManager::PlayClickSelect();
    // Clearing has to come before the highlight below: if the panel's reset includes this item,
    // the other order would wipe its own mark.
    if (SelectDifficultPanel* panel = SelectDifficultPanel::instance.get()) {
        panel->DeselectAll();
    }
    if (engine::SceneObject* indicator = selectedIndicator.get()) {
        indicator->SetActive(true);
    }
    if (engine::Label* t = txtDifficult.get()) {
        t->color = selectedColor;
    }
    GameData::difficult = _difficult;
}

void DifficultItemUI::DeSelect() {
    if (engine::SceneObject* indicator = selectedIndicator.get()) {
        indicator->SetActive(false);
    }
    if (engine::Label* t = txtDifficult.get()) {
        t->color = deSelectColor;
    }
}
