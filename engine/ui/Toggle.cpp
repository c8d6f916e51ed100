/*
 * Flips a stored on/off state when the one finger being tracked lifts over the widget.
 */
#include "engine/ui/Toggle.h"

namespace engine {

void Toggle::SetIsOn(bool on) {
    if (on == _isOn) {
        return;
    }
    // Stored before the listeners run, so one that reads isOn() sees the new value.
    _isOn = on;
    onValueChanged.Invoke(on);
}

void Toggle::OnDisable() {
    Widget::OnDisable();
    _finger = -1;
}

void Toggle::PointerDown(const Touch& touch) {
    if (interactable && _finger < 0) {
        _finger = touch.fingerId;
    }
}

void Toggle::PointerUp(const Touch& touch, bool over) {
    if (touch.fingerId != _finger) {
        return;
    }
    _finger = -1;
    if (over && interactable) {
        SetIsOn(!_isOn);
    }
}

} // namespace engine
