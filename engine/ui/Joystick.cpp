#include "engine/ui/Joystick.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "engine/ui/UIRect.h"

namespace engine {

namespace {

glm::vec2 ClampToUnitCircle(glm::vec2 v) {
    const float length = glm::length(v);
    // Short vectors pass unchanged, which also keeps zero from being divided by its own length.
    return length > 1.0f ? v / length : v;
}

} // namespace

glm::vec2 Joystick::Direction() const {
    return isDriven() ? _touchDirection : _keyboardDirection;
}

void Joystick::SetKeyboardDirection(glm::vec2 direction) {
    _keyboardDirection = ClampToUnitCircle(direction);
}

void Joystick::OnDisable() {
    Widget::OnDisable();
    _finger = -1;
    _touchDirection = glm::vec2(0.0f);
}

void Joystick::Follow(glm::vec2 position) {
    // Cleared first, so each early return and a deflection inside the dead zone leave zero, not
    // the previous direction.
    _touchDirection = glm::vec2(0.0f);
    const UIRect* r = rect();
    if (!r) {
        return;
    }
    const Rect screen = r->ScreenRect();
    const float range = handleRange > 0.0f ? handleRange : 1.0f;
    // A 200 by 100 rect with handleRange 1 reaches 50 pixels: a touch 25 right of centre gives
    // (0.5, 0).
    const float reach = std::min(screen.size().x, screen.size().y) * 0.5f * range;
    if (reach <= 0.0f) {
        return;
    }
    const glm::vec2 deflection = ClampToUnitCircle((position - screen.center()) / reach);
    if (glm::length(deflection) >= deadZone) {
        _touchDirection = deflection;
    }
}

void Joystick::PointerDown(const Touch& touch) {
    if (_finger < 0) {
        _finger = touch.fingerId;
        Follow(touch.position);
    }
}

void Joystick::PointerDrag(const Touch& touch) {
    if (touch.fingerId == _finger) {
        Follow(touch.position);
    }
}

void Joystick::PointerUp(const Touch& touch, bool /*over*/) {
    if (touch.fingerId == _finger) {
        _finger = -1;
        _touchDirection = glm::vec2(0.0f);
    }
}

} // namespace engine
