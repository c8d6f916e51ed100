#pragma once

#include <glm/vec2.hpp>

namespace engine {

// Where a touch is in its life this frame. Began, Ended and Canceled each come once.
enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger on the screen this frame. Pixels, origin bottom-left, +y up.
struct Touch {
    int fingerId = 0;
    glm::vec2 position{0.0f};
    // Movement since last frame; 0 when the touch began this frame.
    glm::vec2 deltaPosition{0.0f};
    TouchPhase phase = TouchPhase::Began;
};

} // namespace engine
