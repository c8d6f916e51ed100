#pragma once

#include "game/menu/BaseButton.h"

// Ends the app, as a desktop program's Quit does. Where the app cannot end itself (a phone, a
// headless run) the button hides its object when it starts.
class QuitButton : public BaseButton {
public:
    void Start() override;
    void Quit();
};
