#pragma once

#include "engine/core/Component.h"
#include "engine/input/Key.h"

// The keyboard's way to the run button on the same object: the run is on while the key is held.
// Pressing switches the button on and letting go switches it off, so the game sees the same run
// control a touch flips. A run that ends by exhaustion switches the button off as usual; it stays
// off until the key is pressed again. The toggle key flips the button instead, as a tap on it
// does (the desktop binds a pad's shoulder buttons to it).
class RunToggleKey : public engine::Component {
public:
    engine::Key key = engine::Key::LeftShift;
    engine::Key toggleKey = engine::Key::R;

    void Update() override;
};
