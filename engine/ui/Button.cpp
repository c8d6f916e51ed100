/*
 * Remembers the fingers that went down while it was interactable and clicks once for each that
 * lifts over it.
 */
#include "engine/ui/Button.h"

#include <algorithm>

namespace engine {

void Button::OnDisable() {
    Widget::OnDisable();
    _fingers.clear();
}

void Button::PointerDown(const Touch& touch) {
    if (interactable) {
        _fingers.push_back(touch.fingerId);
    }
}

void Button::PointerUp(const Touch& touch, bool over) {
    auto it = std::find(_fingers.begin(), _fingers.end(), touch.fingerId);
    if (it == _fingers.end()) {
        return;
    }
    // Removed before the click, so a handler no longer finds this finger in isPressed().
    _fingers.erase(it);
    if (over && interactable) {
        onClick.Invoke();
    }
}

} // namespace engine
