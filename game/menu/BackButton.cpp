/*
 * Wires a button to the menu's back step: Start subscribes to the button that BaseButton::Awake
 * has cached, and Back plays the click sound before handing over to the flow manager.
 */
#include "game/menu/BackButton.h"

#include "engine/ui/Button.h"
#include "game/audio/SimpleSoundManager.h"
#include "game/menu/UIFlowManager.h"

void BackButton::Start() {
    if (engine::Button* b = _button.get()) {
        b->onClick.Subscribe([this] { Back(); });
    }
}

void BackButton::Back() {
    SimpleSoundManager::PlayBtnClick();
    if (UIFlowManager* flow = UIFlowManager::instance.get()) {
        flow->Back();
    }
}
