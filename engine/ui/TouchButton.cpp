/*
 * Answers press queries by name from a static list of enabled buttons, the fingers held on each
 * and two frame stamps. A touch stamps its frame at once, while a key press waits as a flag until
 * CommitKey stamps it. Nothing resets a stamp when the frame ends: it just stops matching the
 * frame count.
 */
#include "engine/ui/TouchButton.h"

#include <algorithm>

#include "engine/core/Time.h"

namespace engine {

void TouchButton::OnEnable() {
    Widget::OnEnable();
    _enabled.push_back(this);
}

void TouchButton::OnDisable() {
    Widget::OnDisable();
    std::erase(_enabled, this);
    // Leaves no held finger or waiting key press to show up when the button is enabled again.
    _fingers.clear();
    _keyPending = false;
    _downFrame = _keyFrame = -1;
}

void TouchButton::PressByKey() {
    if (isActiveAndEnabled()) {
        _keyPending = true;
    }
}

void TouchButton::PressByKey(std::string_view name) {
    for (TouchButton* b : _enabled) {
        if (b->buttonName == name) {
            b->PressByKey();
        }
    }
}

void TouchButton::CommitKey() {
    if (_keyPending) {
        _keyPending = false;
        _keyFrame = Time::frameCount();
    }
}

bool TouchButton::isDown() const {
    return _downFrame == Time::frameCount() || _keyFrame == Time::frameCount();
}

bool TouchButton::isPressed() const {
    // A key press has no release: stamped in frame 10, it counts as held in frame 10 and not in
    // 11.
    return !_fingers.empty() || _keyFrame == Time::frameCount();
}

void TouchButton::PointerDown(const Touch& touch) {
    _fingers.push_back(touch.fingerId);
    _downFrame = Time::frameCount();
}

void TouchButton::PointerUp(const Touch& touch, bool /*over*/) {
    std::erase(_fingers, touch.fingerId);
}

bool TouchButton::GetButtonDown(std::string_view name) {
    return std::any_of(_enabled.begin(), _enabled.end(), [&](const TouchButton* b) {
        return b->buttonName == name && b->isActiveAndEnabled() && b->isDown();
    });
}

bool TouchButton::GetButton(std::string_view name) {
    return std::any_of(_enabled.begin(), _enabled.end(), [&](const TouchButton* b) {
        return b->buttonName == name && b->isActiveAndEnabled() && b->isPressed();
    });
}

} // namespace engine
