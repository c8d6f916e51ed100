#pragma once

#include "game/menu/BaseButton.h"

// Opens the settings panel on top of the open panels.
class SettingButton : public BaseButton {
public:
    void Start() override;
    void OpenSetting();
};
