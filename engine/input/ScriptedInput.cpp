/*
 * Passes scripted actions on to one InputSystem, fixed at construction, through the same event
 * methods a backend uses. _fingers keeps the last position of each finger this helper holds down,
 * so relative moves need no query to the system.
 */
#include "engine/input/ScriptedInput.h"

#include <cassert>

#include "engine/input/InputSystem.h"

namespace engine {

namespace {

InputSystem& CurrentSystem() {
    assert(InputSystem::Current() && "ScriptedInput: make an InputSystem first");
    return *InputSystem::Current();
}

} // namespace

ScriptedInput::ScriptedInput() : ScriptedInput(CurrentSystem()) {}

ScriptedInput::ScriptedInput(InputSystem& system) : _system(system) {}

ScriptedInput::ScriptedInput(int firstFinger) : _system(CurrentSystem()), _nextFinger(firstFinger) {}

int ScriptedInput::Press(glm::vec2 position) {
    // Ids are not reused after a release, so a new press never waits behind an ended touch of this
    // helper.
    const int finger = _nextFinger++;
    _fingers[finger] = position;
    _system.FingerDown(finger, position);
    return finger;
}

void ScriptedInput::MoveTo(int finger, glm::vec2 position) {
    auto it = _fingers.find(finger);
    if (it == _fingers.end()) {
        return;
    }
    it->second = position;
    _system.FingerMove(finger, position);
}

void ScriptedInput::MoveBy(int finger, glm::vec2 delta) {
    auto it = _fingers.find(finger);
    if (it != _fingers.end()) {
        MoveTo(finger, it->second + delta);
    }
}

// Forwarded even when this helper does not hold the finger; the system then ignores the id unless
// a live finger has it.
void ScriptedInput::Release(int finger) {
    _fingers.erase(finger);
    _system.FingerUp(finger);
}

void ScriptedInput::Cancel(int finger) {
    _fingers.erase(finger);
    _system.FingerCancel(finger);
}

int ScriptedInput::Tap(glm::vec2 position) {
    const int finger = Press(position);
    Release(finger);
    return finger;
}

void ScriptedInput::TapKey(Key key) {
    // The system holds a key pressed and released between frames down for one frame.
    _system.KeyDown(key);
    _system.KeyUp(key);
}

// Repeating the same value changes nothing, since the system acts only when the raw state flips.
void ScriptedInput::HoldKey(Key key, bool held) {
    if (held) {
        _system.KeyDown(key);
    } else {
        _system.KeyUp(key);
    }
}

} // namespace engine
