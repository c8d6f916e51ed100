#pragma once

#include "engine/core/Component.h"

// Spins the coin about the world's vertical axis through its own position.
class CoinRotate : public engine::Component {
public:
    // Degrees per second of game time.
    float rotateSpeed = 120.0f;

    void Update() override;
};
