#pragma once

#include "game/menu/BaseButton.h"

// Closes the top menu panel.
class BackButton : public BaseButton {
public:
    void Start() override;
    void Back();
};
