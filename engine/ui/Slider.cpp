/*
 * Maps a held finger's x to a value between the two bounds and reports changes. Touches and direct
 * calls both go through SetValue, which fits the value before comparing it. The first finger down
 * keeps the slider until it lifts or the slider is disabled.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/UIRect.h"

namespace engine {

float Slider::Fit(float v) const {
    const float lo = std::min(minValue, maxValue);
    const float hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) {
        // In 0..2.6, an input of 2.6 rounds to 3, past the bound, and comes back as 2.
        v = std::round(v);
        // Rounding may step past a bound that is not whole itself.
        if (v > hi) {
            v = std::floor(hi);
        } else if (v < lo) {
            v = std::ceil(lo);
        }
    }
    return v;
}

void Slider::SetValue(float v) {
    const float next = Fit(v);
    if (next == value()) {
        return;
    }
    // Stored before the callback, so a handler that reads value() gets the new one.
    _value = next;
    onValueChanged.Invoke(next);
}

void Slider::OnDisable() {
    Widget::OnDisable();
    _finger = -1;
}

void Slider::SetFromPosition(const Touch& touch) {
    const UIRect* r = rect();
    if (!r) {
        return;
    }
    const Rect screen = r->ScreenRect();
    const float width = screen.size().x;
    if (width <= 0.0f) {
        return;
    }
    const float t = std::clamp((touch.position.x - screen.min.x) / width, 0.0f, 1.0f);
    // Reversed bounds work too: from 10 to 0, a quarter of the way gives 7.5.
    SetValue(minValue + t * (maxValue - minValue));
}

void Slider::PointerDown(const Touch& touch) {
    if (interactable && _finger < 0) {
        _finger = touch.fingerId;
        SetFromPosition(touch);
    }
}

void Slider::PointerDrag(const Touch& touch) {
    if (touch.fingerId == _finger && interactable) {
        SetFromPosition(touch);
    }
}

void Slider::PointerUp(const Touch& touch, bool /*over*/) {
    // Ignores interactable, or a slider switched off during a drag would keep its finger and
    // refuse later touches.
    if (touch.fingerId == _finger) {
        _finger = -1;
    }
}

} // namespace engine
