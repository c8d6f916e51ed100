#pragma once

#include "engine/core/SceneObject.h"

// Builds the round's UI next to the player's HUD: the score and best-score labels, the pause and
// camera buttons, the speed-boost effect, and the four panels (revival offer, game over, win,
// pause), hidden, on a canvas above the HUD. The panels are laid out in fractions of the screen
// with fonts that follow its height. Also makes the round clock and wires GameUIController. Call
// inside an ObjectBatch, after the player (its HUD holds the controls the round UI hides).
class RoundUITemplate {
public:
    static engine::SceneObject& Spawn();
};
