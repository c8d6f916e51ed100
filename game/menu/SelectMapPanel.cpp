/*
 * Keeps the stored map or nextbot in step with the scroll list. Update reapplies the centred index
 * each frame, and Next opens the following panel and then selects the centred item once more.
 */
#include "game/menu/SelectMapPanel.h"

#include "engine/ui/Button.h"
#include "engine/ui/SnapScrollList.h"
#include "game/audio/SimpleSoundManager.h"
#include "game/menu/SelectMapBotItem.h"
#include "game/menu/UIFlowManager.h"

void SelectMapPanel::Start() {
    if (engine::Button* next = nextBtn.get()) {
        next->onClick.Subscribe([this] { NextPanel(); });
    }
    if (engine::SnapScrollList* list = snapList.get()) {
        list->onItemSelected.Subscribe([](int) {
            SimpleSoundManager::PlayClickSelect();
        });
    }
}

// One item at most is selected, the one whose position equals the centred index. Without a list
// that index is 0. If it matches no item, the stored id stays as it was.
void SelectMapPanel::ShowSelection() {
    const int selected = snapList ? snapList->selectedIndex() : 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (SelectMapBotItem* item = items[i].get()) {
            if (static_cast<int>(i) == selected) {
                item->Select();
            } else {
                item->DeSelect();
            }
        }
    }
}

void SelectMapPanel::Update() {
    ShowSelection();
}

void SelectMapPanel::NextPanel() {
    if (UIFlowManager* flow = UIFlowManager::instance.get()) {
        if (isSelectMap) {
            flow->SelectBot();
        } else {
            flow->SelectDifficult();
        }
    }
    // Read again at the tap, since the list may have moved after the last Update; an index outside
    // the items stores nothing.
    const int selected = snapList ? snapList->selectedIndex() : 0;
    if (selected >= 0 && selected < static_cast<int>(items.size())) {
        if (SelectMapBotItem* item = items[static_cast<std::size_t>(selected)].get()) {
            item->Select();
        }
    }
    SimpleSoundManager::PlayBtnClick();
}
