/*
 * Sets the starting difficulty and passes the Play tap to the flow manager. The choice itself is
 * made by the item, through SelectDifficult.
 */
#include "game/menu/SelectDifficultPanel.h"

#include "engine/ui/Button.h"
#include "game/audio/SimpleSoundManager.h"
#include "game/menu/DifficultItemUI.h"
#include "game/menu/UIFlowManager.h"

void SelectDifficultPanel::Start() {
    if (engine::Button* b = playBtn.get()) {
        b->onClick.Subscribe([this] { Play(); });
    }
    // Index 1 exists only with at least two items; a shorter list starts with no choice made here.
    if (listDifficultBtn.size() > 1) {
        if (DifficultItemUI* item = listDifficultBtn[1].get()) {
            item->SelectDifficult();
        }
    }
}

void SelectDifficultPanel::DeselectAll() {
    for (auto& ref : listDifficultBtn) {
        if (DifficultItemUI* item = ref.get()) {
            item->DeSelect();
        }
    }
}

void SelectDifficultPanel::Play() {
    if (engine::Button* b = playBtn.get()) {
        // Disabled before the flow is asked to play, so a second tap does not request it again.
        b->interactable = false;
    }
    SimpleSoundManager::PlayBtnClick();
    if (UIFlowManager* flow = UIFlowManager::instance.get()) {
        flow->Play();
    }
}
