#pragma once

#include <array>
#include <cstdint>
#include <glm/vec2.hpp>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/input/Key.h"

union SDL_Event;

namespace engine {

class Joystick;

// Turns SDL's events into the current InputSystem's raw events, with no window of its own.
// The mouse's left button is finger 0; SDL's touch fingers are fingers 1, 2, ... (the lowest id
// free when the finger goes down, kept for that touch). Positions are drawable pixels, origin
// bottom-left, +y up. Mouse events SDL makes up from touches, and touches it makes up from the
// mouse, are dropped so nothing counts twice. Losing focus or being minimised cancels every finger
// and key and holds the current engine's AppPause::Window until the window has both again.
class DesktopInput {
public:
    // What an event asks of the window beyond input.
    enum class Request { None, Quit, ToggleFullscreen, Resized };

    // `window` in SDL's window units, `drawable` in pixels (larger on high-DPI displays). Sets
    // Input::SetScreenSize and Camera::screenSize to the drawable. [Limits: sizes > 0, else ignored]
    void SetWindowSize(glm::ivec2 window, glm::ivec2 drawable);

    // Without a current InputSystem the input is dropped (the requests still come back).
    Request Handle(const SDL_Event& event);

    // Once a frame before the engine's: while a WASD/arrow key is held every enabled Joystick gets
    // the direction (the joystick itself prefers a touch); when the last is let go, every joystick
    // it steered goes back to 0, enabled or not. Needs a current engine; nothing without one.
    void ApplyKeyboard();
    // From the direction keys held now, each axis in -1..1.
    glm::vec2 keyboardDirection() const;

    // Pressing `key` also presses the touch buttons named `button` (TouchButton::PressByKey), as a
    // finger on them would. The game names its buttons; the engine knows none.
    void BindKeyToButton(Key key, std::string button);

    // Focus is lost or the window is minimised.
    bool paused() const { return !_focused || _minimized; }
    // Holds or releases the current engine's AppPause::Window to match paused(); for an engine made
    // after the window changed.
    void SyncPause() const;

private:
    using SdlFinger = std::pair<std::int64_t, std::int64_t>; // touch device, finger

    void HandleKey(const SDL_Event& event, bool down, Request& request);
    void HandleWindow(const SDL_Event& event, Request& request);
    void SetFocus(bool focused, bool minimized);
    void ReleaseEverything();
    glm::vec2 FromWindow(float x, float y) const;
    glm::vec2 FromNormalized(float x, float y) const;

    glm::vec2 _drawable{1280.0f, 720.0f};
    glm::vec2 _pixelsPerUnit{1.0f, 1.0f};
    bool _mouseDown = false;
    std::map<SdlFinger, int> _fingers; // live SDL fingers to our finger ids
    std::array<bool, static_cast<std::size_t>(Key::Count)> _held{};
    std::vector<std::pair<Key, std::string>> _buttonKeys;
    std::vector<Ref<Joystick>> _steered; // given a direction since the keys were last all up
    bool _focused = true;
    bool _minimized = false;
};

} // namespace engine
