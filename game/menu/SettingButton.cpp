/*
 * Connects the button's tap to the flow manager's settings call; without a flow manager a tap only
 * plays the click.
 */
#include "game/menu/SettingButton.h"

#include "engine/ui/Button.h"
#include "game/audio/SimpleSoundManager.h"
#include "game/menu/UIFlowManager.h"

void SettingButton::Start() {
    if (engine::Button* b = _button.get()) {
        b->onClick.Subscribe([this] { OpenSetting(); });
    }
}

void SettingButton::OpenSetting() {
    SimpleSoundManager::PlayBtnClick();
    if (UIFlowManager* flow = UIFlowManager::instance.get()) {
        flow->Setting();
    }
}
