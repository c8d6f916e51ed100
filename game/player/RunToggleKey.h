#pragma once

#include "engine/core/Component.h"
#include "engine/input/Key.h"

// The keyboard's way to the run button on the same object: the run is on while the key is held.
// Pressing switches the button on and letting go switches it off, so the game sees the same run
// control a touch flips. A run that ends by exhaustion switches the button off as usual; it stays
// off until the key is pressed again.
class RunToggleKey : public engine::Component {
public:
    engine::Key key = engine::Key::LeftShift;

    void Update() override;
};
