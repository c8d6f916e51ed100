#pragma once

#include <glm/vec2.hpp>
#include <vector>

#include "engine/input/Key.h"
#include "engine/input/Touch.h"

namespace engine {

// This frame's input, as the current InputSystem committed it at the start of the frame. Every
// read is the same for the whole frame. With no InputSystem there are no touches and no keys.
class Input {
public:
    static int touchCount();
    // [Limits: 0 <= index < touchCount(); throws std::out_of_range otherwise]
    static const Touch& GetTouch(int index);
    // In the order the fingers went down.
    static const std::vector<Touch>& touches();

    // Pressed since last frame (one frame only).
    static bool GetKeyDown(Key key);
    static bool GetKey(Key key);
    // Released since last frame (one frame only).
    static bool GetKeyUp(Key key);

    // The window or display in pixels; the UI lays out in it. 1280 x 720 until set.
    static glm::vec2 screenSize() { return _screenSize; }
    static void SetScreenSize(glm::vec2 pixels) { _screenSize = pixels; }

private:
    static inline glm::vec2 _screenSize{1280.0f, 720.0f};
};

} // namespace engine
