#pragma once

#include "engine/core/Component.h"

// The static-noise overlay and hiss that grow as a chasing nextbot closes in. The nextbots reach
// it through GameUIController::noiseFX; a distance of 100 reads as no nextbot near.
class NoiseFX : public engine::Component {
public:
    void SetNoise(float distance);
    // The player's comfort setting for the overlay and the hiss, 0..1, read at once from the store:
    // scale both by it.
    static float strength();
};
