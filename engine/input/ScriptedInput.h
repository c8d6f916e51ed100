#pragma once

#include <glm/vec2.hpp>
#include <map>

#include "engine/input/Key.h"

namespace engine {

class InputSystem;

// Feeds an InputSystem as a player would, for tests and the autopilot. Like any backend's events,
// these take effect at the next frame. The system must outlive this helper.
class ScriptedInput {
public:
    // Over the current InputSystem (there must be one).
    ScriptedInput();
    explicit ScriptedInput(InputSystem& system);
    // Over the current InputSystem, its finger ids counting up from `firstFinger`, so two helpers
    // feeding the same system never share a finger.
    explicit ScriptedInput(int firstFinger);

    // Puts a new finger down; ids start at 0 and count up.
    int Press(glm::vec2 position);
    void MoveTo(int finger, glm::vec2 position);
    // From where this helper last put the finger.
    void MoveBy(int finger, glm::vec2 delta);
    void Release(int finger);
    void Cancel(int finger);
    // Press and release before the next frame: it begins in that frame and ends in the one after.
    int Tap(glm::vec2 position);
    // Down now, up after the next frame.
    void TapKey(Key key);
    void HoldKey(Key key, bool held);

private:
    InputSystem& _system;
    std::map<int, glm::vec2> _fingers;
    int _nextFinger = 0;
};

} // namespace engine
