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
#include "engine/platform/desktop/GamepadButton.h"

union SDL_Event;
struct _SDL_GameController;

namespace engine {

class Joystick;

// Turns SDL's events into the current InputSystem's raw events, with no window of its own.
// The mouse's left button is finger 0; SDL's touch fingers are fingers 1, 2, ... (the lowest id
// free when the finger goes down, kept for that touch). Positions are drawable pixels, origin
// bottom-left, +y up. Mouse events SDL makes up from touches, and touches it makes up from the
// mouse, are dropped so nothing counts twice. Losing focus or being minimised cancels every finger
// and key and holds the current engine's AppPause::Window until the window has both again.
//
// Game controllers (SDL's game controller API, so any pad SDL knows reads the same): each one
// SDL reports is opened, and a pad plugged in or pulled out while the game runs is taken up or let
// go (its buttons released). The left stick steers the joysticks as the direction keys do; the
// right stick drags a finger of its own across the screen from a spot with no UI under it, so the
// game turns the view as for a finger's drag; buttons press keys (by default Start, Back and East
// press Escape, South presses Enter, the pad presses the arrow keys) and the touch buttons the game
// binds by name. The caller initialises SDL's game controller subsystem; without it no pad is seen.
class DesktopInput {
public:
    // What an event asks of the window beyond input.
    enum class Request { None, Quit, ToggleFullscreen, Resized };

    // The right stick's drag is this finger or the next: a drag that reaches the screen's edge goes
    // on at once with the other one.
    static constexpr int GAMEPAD_LOOK_FINGER = 1000;

    // How fast the right stick's finger moves at full deflection, in screen sizes per second
    // (across for x, up for y, so both turn at the same rate).
    float gamepadLookSpeed = 1.0f;
    // Stick deflections shorter than this (0..1) read as 0; the rest is stretched to 0..1.
    float gamepadDeadZone = 0.2f;

    DesktopInput();
    ~DesktopInput();
    DesktopInput(const DesktopInput&) = delete;
    DesktopInput& operator=(const DesktopInput&) = delete;

    // `window` in SDL's window units, `drawable` in pixels (larger on high-DPI displays). Sets
    // Input::SetScreenSize and Camera::screenSize to the drawable. [Limits: sizes > 0, else ignored]
    void SetWindowSize(glm::ivec2 window, glm::ivec2 drawable);

    // Without a current InputSystem the input is dropped (the requests still come back).
    Request Handle(const SDL_Event& event);

    // Once a frame before the engine's: while a WASD/arrow key is held or a pad's left stick is
    // pushed, every enabled Joystick gets the direction (the joystick itself prefers a touch); when
    // the last is let go, every joystick it steered goes back to 0, enabled or not. Needs a current
    // engine; nothing without one.
    void ApplyKeyboard();
    // Once a frame before the engine's, with the real time since the last: moves the right stick's
    // finger (down when the stick leaves its dead zone, up when it comes back). Needs a current
    // InputSystem.
    void ApplyGamepad(float realDeltaTime);
    // From the direction keys held now (the pad's as well), each axis in -1..1.
    glm::vec2 keyboardDirection() const;
    // The most deflected pad's sticks after the dead zone, +y up, within the unit circle.
    glm::vec2 gamepadMove() const;
    glm::vec2 gamepadLook() const;
    int gamepadCount() const { return static_cast<int>(_pads.size()); }
    // Lets go of every pad; before SDL's game controller subsystem is shut down.
    void CloseGamepads();

    // Pressing `key` also presses the touch buttons named `button` (TouchButton::PressByKey), as a
    // finger on them would. The game names its buttons; the engine knows none.
    void BindKeyToButton(Key key, std::string button);
    // Pressing the pad's button presses the touch buttons named `button`, as BindKeyToButton.
    void BindGamepadButton(GamepadButton pad, std::string button);
    // The pad's button holds `key` while it is held, as the keyboard's key would (with the key's
    // own button bindings). Adds to the defaults and to earlier bindings.
    void BindGamepadButtonToKey(GamepadButton pad, Key key);

    // Focus is lost or the window is minimised.
    bool paused() const { return !_focused || _minimized; }
    // Holds or releases the current engine's AppPause::Window to match paused(); for an engine made
    // after the window changed.
    void SyncPause() const;

private:
    using SdlFinger = std::pair<std::int64_t, std::int64_t>; // touch device, finger
    struct Pad {
        _SDL_GameController* controller = nullptr;
        std::array<bool, static_cast<std::size_t>(GamepadButton::Count)> buttons{};
        glm::vec2 left{0.0f}; // raw, SDL's way up (+y down)
        glm::vec2 right{0.0f};
    };

    void HandlePadAdded(int deviceIndex);
    void HandlePadRemoved(std::int32_t instance);
    void HandlePadButton(std::int32_t instance, int button, bool down);
    void HandlePadAxis(std::int32_t instance, int axis, std::int16_t value);
    void PadButton(Pad& pad, GamepadButton button, bool down);
    // Either source holding a key holds it for the game; the game hears of the first press and
    // of the last release only.
    void SetKeyboardHeld(Key key, bool down);
    void SetPadHeld(Key key, bool down);
    void KeyChanged(Key key, bool down);
    bool Held(Key key) const;
    glm::vec2 Stick(glm::vec2 Pad::*which) const;
    glm::vec2 LookStart(glm::vec2 direction) const;
    void LiftLookFinger();

    void HandleKey(const SDL_Event& event, bool down, Request& request);
    void HandleWindow(const SDL_Event& event, Request& request);
    void SetFocus(bool focused, bool minimized);
    void ReleaseEverything();
    glm::vec2 FromWindow(float x, float y) const;
    glm::vec2 FromNormalized(float x, float y) const;

    glm::vec2 _drawable{1280.0f, 720.0f};
    glm::vec2 _pixelsPerUnit{1.0f, 1.0f};
    bool _mouseDown = false;
    std::map<SdlFinger, int> _fingers;                                 // live SDL fingers to our finger ids
    std::array<bool, static_cast<std::size_t>(Key::Count)> _held{};    // by the keyboard
    std::array<int, static_cast<std::size_t>(Key::Count)> _padHolds{}; // pad buttons holding it
    std::vector<std::pair<Key, std::string>> _buttonKeys;
    std::vector<std::pair<GamepadButton, std::string>> _padButtons;
    std::vector<std::pair<GamepadButton, Key>> _padKeys;
    std::map<std::int32_t, Pad> _pads; // by SDL's joystick instance id
    int _lookFinger = -1;
    int _lastLookFinger = GAMEPAD_LOOK_FINGER + 1;
    glm::vec2 _lookAt{0.0f};
    std::vector<Ref<Joystick>> _steered; // given a direction since the keys were last all up
    bool _focused = true;
    bool _minimized = false;
};

} // namespace engine
