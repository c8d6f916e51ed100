#pragma once

#include <glm/vec2.hpp>

#include "engine/ui/Widget.h"

namespace engine {

// An on-screen stick. The first touch that begins on it drives it until that touch ends (a touch
// that began elsewhere and slides over it does not): deflection = (touch - rect centre) / (half the
// rect's smaller side * handleRange), clamped to the unit circle, 0 below deadZone. Back to 0 when
// the touch ends or the joystick is disabled. While no touch drives it, the keyboard direction is
// used.
class Joystick : public Widget {
public:
    // How far from the centre, in half sides, full deflection is. [Limits: > 0; else treated as 1]
    float handleRange = 1.0f;
    // Deflections shorter than this (0..1) read as 0.
    float deadZone = 0.0f;

    // Each in -1..1.
    float Horizontal() const { return Direction().x; }
    float Vertical() const { return Direction().y; }
    // Within the unit circle.
    glm::vec2 Direction() const;

    // From a keyboard backend (WASD, arrows), clamped to the unit circle. Stays until set again.
    void SetKeyboardDirection(glm::vec2 direction);
    // A touch drives it now.
    bool isDriven() const { return _finger >= 0; }

    void OnDisable() override;

protected:
    bool HandlesPointer() const override { return true; }
    void PointerDown(const Touch& touch) override;
    void PointerDrag(const Touch& touch) override;
    void PointerUp(const Touch& touch, bool over) override;

private:
    void Follow(glm::vec2 position);

    int _finger = -1;
    glm::vec2 _touchDirection{0.0f};
    glm::vec2 _keyboardDirection{0.0f};
};

} // namespace engine
