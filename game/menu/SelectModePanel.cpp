/*
 * Keeps the two mode buttons exclusive: each select method selects one and deselects the other.
 * Start goes through SelectEndless, so a mode is already chosen before Next is connected.
 */
#include "game/menu/SelectModePanel.h"

#include "engine/ui/Button.h"
#include "game/audio/SimpleSoundManager.h"
#include "game/menu/GameModeButton.h"
#include "game/menu/UIFlowManager.h"

void SelectModePanel::Start() {
    SelectEndless();
    if (engine::Button* next = nextBtn.get()) {
        next->onClick.Subscribe([this] { OnNextBtnClick(); });
    }
}

void SelectModePanel::SelectEndless() {
    if (GameModeButton* b = endlessModeBtn.get()) {
        b->SelectMode();
    }
    if (GameModeButton* b = coinModeBtn.get()) {
        b->DeSelect();
    }
}

// The mirror of SelectEndless; a missing button is skipped and the other is still updated.
void SelectModePanel::SelectCoin() {
    if (GameModeButton* b = coinModeBtn.get()) {
        b->SelectMode();
    }
    if (GameModeButton* b = endlessModeBtn.get()) {
        b->DeSelect();
    }
}

void SelectModePanel::OnNextBtnClick() {
    SimpleSoundManager::PlayBtnClick();
    if (UIFlowManager* flow = UIFlowManager::instance.get()) {
        flow->SelectChar();
    }
}
