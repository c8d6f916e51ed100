/*
 * Translates SDL events into fingers and keys for the current InputSystem. Handle routes an event
 * as it arrives and updates the held state; once per frame ApplyKeyboard and ApplyGamepad turn
 * that state into joystick directions and a dragged look finger. Keyboard and pads keep separate
 * hold records that meet in KeyChanged, which runs when the combined state of a key flips.
 * Positions are converted with the sizes given to SetWindowSize, so it has to be called again
 * after a resize. Losing focus or being minimised clears the held state and pauses the engine.
 */
#include "engine/platform/desktop/DesktopInput.h"

#include <SDL2/SDL.h>
#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/TouchButton.h"
#include "engine/ui/UISystem.h"

namespace engine {
namespace {

// Touch ids are searched from 1 upward, so they never collide with this one.
constexpr int MOUSE_FINGER = 0;

// By scancode: the keys sit where a player's fingers expect them on any layout.
std::optional<Key> KeyFor(SDL_Scancode code) {
    // Scancodes that share a Key, such as Return and keypad Enter, also share its single flag in
    // _held. Unlisted ones give nullopt, which HandleKey ignores.
    switch (code) {
    case SDL_SCANCODE_ESCAPE:
    case SDL_SCANCODE_AC_BACK:
        return Key::Escape;
    case SDL_SCANCODE_SPACE:
        return Key::Space;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
        return Key::Enter;
    case SDL_SCANCODE_W:
        return Key::W;
    case SDL_SCANCODE_A:
        return Key::A;
    case SDL_SCANCODE_S:
        return Key::S;
    case SDL_SCANCODE_D:
        return Key::D;
    case SDL_SCANCODE_UP:
        return Key::Up;
    case SDL_SCANCODE_DOWN:
        return Key::Down;
    case SDL_SCANCODE_LEFT:
        return Key::Left;
    case SDL_SCANCODE_RIGHT:
        return Key::Right;
    case SDL_SCANCODE_LSHIFT:
        return Key::LeftShift;
    case SDL_SCANCODE_F1:
        return Key::F1;
    case SDL_SCANCODE_F2:
        return Key::F2;
    case SDL_SCANCODE_F3:
        return Key::F3;
    case SDL_SCANCODE_F4:
        return Key::F4;
    case SDL_SCANCODE_F11:
        return Key::F11;
    case SDL_SCANCODE_C:
        return Key::C;
    case SDL_SCANCODE_J:
        return Key::J;
    case SDL_SCANCODE_T:
        return Key::T;
    case SDL_SCANCODE_GRAVE:
        return Key::Backquote;
    case SDL_SCANCODE_R:
        return Key::R;
    default:
        return std::nullopt;
    }
}

// Keeps diagonals from being faster: (1, 1) has length 1.41 and becomes about (0.71, 0.71).
// Shorter vectors pass unchanged, so a half-pushed stick stays half speed and zero is never
// divided.
glm::vec2 ClampToUnitCircle(glm::vec2 v) {
    const float length = std::sqrt(v.x * v.x + v.y * v.y);
    return length > 1.0f ? v / length : v;
}

// Where the look finger may start: the middle first, then around it.
constexpr float LOOK_START_X[] = {0.5f, 0.3f, 0.7f, 0.15f, 0.85f};
// Order matters in both tables: LookStart replaces its choice only for strictly more room, so the
// earlier entry wins a tie.
constexpr float LOOK_START_Y[] = {0.5f, 0.3f, 0.7f};

} // namespace

DesktopInput::DesktopInput() {
    for (GamepadButton back : {GamepadButton::Start, GamepadButton::Back, GamepadButton::East}) {
        _padKeys.emplace_back(back, Key::Escape);
    }
    _padKeys.emplace_back(GamepadButton::South, Key::Enter);
    _padKeys.emplace_back(GamepadButton::DPadUp, Key::Up);
    _padKeys.emplace_back(GamepadButton::DPadDown, Key::Down);
    _padKeys.emplace_back(GamepadButton::DPadLeft, Key::Left);
    _padKeys.emplace_back(GamepadButton::DPadRight, Key::Right);
}

// Closing the pads releases their held buttons, which can still send KeyUp to the current
// InputSystem, and calls SDL. If pads are still open, SDL's controller subsystem must be up here.
DesktopInput::~DesktopInput() {
    CloseGamepads();
}

void DesktopInput::SetWindowSize(glm::ivec2 window, glm::ivec2 drawable) {
    // A zero window size would divide by zero in the ratio below, and a zero drawable would do so
    // in LookStart; the last good sizes stay in force instead.
    if (window.x <= 0 || window.y <= 0 || drawable.x <= 0 || drawable.y <= 0) {
        return;
    }
    _drawable = glm::vec2(drawable);
    // A 1280x720 window with a 2560x1440 drawable gives 2 pixels per unit on both axes.
    _pixelsPerUnit = glm::vec2(drawable) / glm::vec2(window);
    Input::SetScreenSize(_drawable);
    Camera::screenSize = _drawable;
}

// SDL counts y down from the top, so it is flipped after scaling: with height 1440 and 2 pixels
// per unit, y = 100 becomes 1440 - 200 = 1240.
glm::vec2 DesktopInput::FromWindow(float x, float y) const {
    return {x * _pixelsPerUnit.x, _drawable.y - y * _pixelsPerUnit.y};
}

// SDL gives touches as fractions of the window from its top-left corner, so no unit ratio is
// needed: y = 0.25 on a 720-pixel drawable becomes 540.
glm::vec2 DesktopInput::FromNormalized(float x, float y) const {
    return {x * _drawable.x, (1.0f - y) * _drawable.y};
}

bool DesktopInput::Held(Key key) const {
    const auto i = static_cast<std::size_t>(key);
    return _held[i] || _padHolds[i] > 0;
}

// Opposite keys cancel to 0. Two neighbouring directions give (1, 1), unclamped; ApplyKeyboard
// clamps after adding the stick.
glm::vec2 DesktopInput::keyboardDirection() const {
    auto held = [&](Key a, Key b) { return Held(a) || Held(b); };
    const float x = (held(Key::D, Key::Right) ? 1.0f : 0.0f) - (held(Key::A, Key::Left) ? 1.0f : 0.0f);
    const float y = (held(Key::W, Key::Up) ? 1.0f : 0.0f) - (held(Key::S, Key::Down) ? 1.0f : 0.0f);
    return {x, y};
}

void DesktopInput::ApplyKeyboard() {
    if (!Engine::HasCurrent()) {
        return;
    }
    const glm::vec2 direction = ClampToUnitCircle(keyboardDirection() + gamepadMove());
    // The exact comparison works because keys add whole numbers and Stick returns an exact zero
    // inside the dead zone. Opposite keys that cancel also end up here.
    if (direction == glm::vec2(0.0f)) {
        // Also the ones disabled meanwhile: they must not come back still steering.
        for (const Ref<Joystick>& steered : _steered) {
            if (Joystick* j = steered.get()) {
                j->SetKeyboardDirection(direction);
            }
        }
        // With the list empty, later idle frames have no joystick to reset.
        _steered.clear();
        return;
    }
    // A scan each frame while keys are held, so a joystick enabled meanwhile follows them too.
    for (Joystick* j : FindObjectsOfType<Joystick>()) {
        if (!j->isActiveAndEnabled()) {
            continue;
        }
        j->SetKeyboardDirection(direction);
        // The search keeps a joystick from being added again on each frame the keys stay down.
        if (std::find(_steered.begin(), _steered.end(), j) == _steered.end()) {
            _steered.emplace_back(j);
        }
    }
}

// Keys, pads and focus are tracked even without an InputSystem, so the held state stays current;
// mouse and touch events are skipped then.
DesktopInput::Request DesktopInput::Handle(const SDL_Event& event) {
    InputSystem* input = InputSystem::Current();
    Request request = Request::None;
    switch (event.type) {
    case SDL_QUIT:
        request = Request::Quit;
        break;
    case SDL_WINDOWEVENT:
        HandleWindow(event, request);
        break;
    case SDL_APP_WILLENTERBACKGROUND:
        // Going to the background counts as being minimised. The focus flag is passed on
        // unchanged, since the two are tracked apart.
        SetFocus(_focused, true);
        break;
    case SDL_APP_DIDENTERFOREGROUND:
        SetFocus(_focused, false);
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        HandleKey(event, event.type == SDL_KEYDOWN, request);
        break;
    case SDL_CONTROLLERDEVICEADDED:
        HandlePadAdded(event.cdevice.which);
        break;
    case SDL_CONTROLLERDEVICEREMOVED:
        HandlePadRemoved(event.cdevice.which);
        break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        HandlePadButton(event.cbutton.which, event.cbutton.button, event.type == SDL_CONTROLLERBUTTONDOWN);
        break;
    case SDL_CONTROLLERAXISMOTION:
        HandlePadAxis(event.caxis.which, event.caxis.axis, event.caxis.value);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        // A touch already arrives as a finger.
        if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT || !input) {
            break;
        }
        if (event.type == SDL_MOUSEBUTTONDOWN) {
            _mouseDown = true;
            input->FingerDown(MOUSE_FINGER,
                              FromWindow(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
        } else if (_mouseDown) {
            // Reached only if the press was passed on and not cancelled since. After
            // ReleaseEverything has cleared the flag, the late release is ignored.
            _mouseDown = false;
            input->FingerUp(MOUSE_FINGER);
        }
        break;
    case SDL_MOUSEMOTION:
        if (event.motion.which != SDL_TOUCH_MOUSEID && _mouseDown && input) {
            input->FingerMove(MOUSE_FINGER,
                              FromWindow(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)));
        }
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        const SDL_TouchFingerEvent& t = event.tfinger;
        if (t.touchId == SDL_MOUSE_TOUCHID || !input) {
            break; // the mouse already is finger 0
        }
        // The device is part of the key because two touch devices may use the same finger id.
        const SdlFinger key{t.touchId, t.fingerId};
        auto it = _fingers.find(key);
        if (event.type == SDL_FINGERDOWN) {
            if (it == _fingers.end()) {
                int id = 1;
                // Takes the lowest gap: with fingers 1 and 3 down, a new touch becomes 2.
                while (std::any_of(_fingers.begin(), _fingers.end(), [&](const auto& f) { return f.second == id; })) {
                    ++id;
                }
                it = _fingers.emplace(key, id).first;
            }
            input->FingerDown(it->second, FromNormalized(t.x, t.y));
        } else if (it != _fingers.end()) {
            if (event.type == SDL_FINGERMOTION) {
                input->FingerMove(it->second, FromNormalized(t.x, t.y));
            } else {
                input->FingerUp(it->second);
                // Frees the id for the next touch. A finger missing from the map, as after
                // ReleaseEverything, is ignored until it goes down again.
                _fingers.erase(it);
            }
        }
        break;
    }
    default:
        break;
    }
    return request;
}

void DesktopInput::HandleKey(const SDL_Event& event, bool down, Request& request) {
    if (event.key.repeat) {
        return;
    }
    const SDL_Scancode code = event.key.keysym.scancode;
    const bool alt = (event.key.keysym.mod & KMOD_ALT) != 0;
    // Only the press toggles. For Alt+Enter it stops here, and the later release finds Enter not
    // held, so nothing is sent. F11 goes on and is reported as a key too.
    if (down && (code == SDL_SCANCODE_F11 || (alt && code == SDL_SCANCODE_RETURN))) {
        request = Request::ToggleFullscreen;
        if (code == SDL_SCANCODE_RETURN) {
            return; // not a confirm as well
        }
    }
    if (const std::optional<Key> key = KeyFor(code)) {
        SetKeyboardHeld(*key, down);
    }
}

// Compares the combined state before and after. If a pad already holds Enter, pressing Return
// changes nothing the game hears, and KeyUp waits until both are let go.
void DesktopInput::SetKeyboardHeld(Key key, bool down) {
    const bool before = Held(key);
    _held[static_cast<std::size_t>(key)] = down;
    if (Held(key) != before) {
        KeyChanged(key, down);
    }
}

void DesktopInput::SetPadHeld(Key key, bool down) {
    const bool before = Held(key);
    int& holds = _padHolds[static_cast<std::size_t>(key)];
    // A count, because several pad buttons may hold one key: Start and Back together make Escape
    // 2, and releasing one leaves 1, still held. The floor covers a binding added while its button
    // was down, whose release has no matching press.
    holds = std::max(0, holds + (down ? 1 : -1));
    if (Held(key) != before) {
        KeyChanged(key, down);
    }
}

void DesktopInput::KeyChanged(Key key, bool down) {
    if (InputSystem* input = InputSystem::Current()) {
        if (down) {
            input->KeyDown(key);
        } else {
            input->KeyUp(key);
        }
    }
    if (down) {
        // Touch buttons react to the press alone, and the loop goes on after a match, so a key can
        // press several.
        for (const auto& [bound, button] : _buttonKeys) {
            if (bound == key) {
                TouchButton::PressByKey(button);
            }
        }
    }
}

void DesktopInput::BindKeyToButton(Key key, std::string button) {
    _buttonKeys.emplace_back(key, std::move(button));
}

void DesktopInput::BindGamepadButton(GamepadButton pad, std::string button) {
    _padButtons.emplace_back(pad, std::move(button));
}

void DesktopInput::BindGamepadButtonToKey(GamepadButton pad, Key key) {
    _padKeys.emplace_back(pad, key);
}

// ---- Game controllers

void DesktopInput::HandlePadAdded(int deviceIndex) {
    // The added event carries a device index, while the later pad events carry an instance id. The
    // id is therefore fetched after opening and used as the key of _pads.
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller) {
        Log::Warning(std::string("a gamepad was plugged in but cannot be opened: ") + SDL_GetError());
        return;
    }
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    if (_pads.contains(id)) {
        // SDL counts opens of the same controller, so this close only undoes the second open; the
        // stored pointer stays valid.
        SDL_GameControllerClose(controller); // told twice (SDL reports the pads present at start too)
        return;
    }
    _pads[id].controller = controller;
    const char* name = SDL_GameControllerName(controller);
    Log::Info(std::string("gamepad connected: ") + (name ? name : "unnamed"));
}

void DesktopInput::HandlePadRemoved(std::int32_t instance) {
    auto it = _pads.find(instance);
    if (it == _pads.end()) {
        return;
    }
    Pad& pad = it->second;
    // Released through PadButton so the counts in _padHolds drop and keys come up. This must
    // precede the erase, which destroys the pad that `pad` refers to.
    for (std::size_t b = 0; b < pad.buttons.size(); ++b) {
        PadButton(pad, static_cast<GamepadButton>(b), false);
    }
    SDL_GameControllerClose(pad.controller);
    _pads.erase(it);
    Log::Info("gamepad disconnected");
}

void DesktopInput::CloseGamepads() {
    // HandlePadRemoved erases the entry it is given, so taking the first one again each time ends
    // the loop without a stale iterator.
    while (!_pads.empty()) {
        HandlePadRemoved(_pads.begin()->first);
    }
}

void DesktopInput::HandlePadButton(std::int32_t instance, int button, bool down) {
    auto it = _pads.find(instance);
    // SDL's button number is cast straight to GamepadButton, so the enum's order must match SDL's.
    if (it == _pads.end() || button < 0 || button >= static_cast<int>(GamepadButton::Count)) {
        return; // the extra buttons (paddles, touch pad) have no use here
    }
    PadButton(it->second, static_cast<GamepadButton>(button), down);
}

void DesktopInput::PadButton(Pad& pad, GamepadButton button, bool down) {
    bool& held = pad.buttons[static_cast<std::size_t>(button)];
    // Repeated states stop here; otherwise a second press would raise the hold count twice and one
    // release would leave the key stuck.
    if (held == down) {
        return;
    }
    held = down;
    for (const auto& [bound, key] : _padKeys) {
        if (bound == button) {
            SetPadHeld(key, down);
        }
    }
    if (down) {
        for (const auto& [bound, name] : _padButtons) {
            if (bound == button) {
                TouchButton::PressByKey(name);
            }
        }
    }
}

void DesktopInput::HandlePadAxis(std::int32_t instance, int axis, std::int16_t value) {
    auto it = _pads.find(instance);
    if (it == _pads.end()) {
        return;
    }
    // SDL's range is -32768..32767, so the lowest value would come out just below -1 without the
    // clamp.
    const float v = std::max(-1.0f, static_cast<float>(value) / 32767.0f);
    Pad& pad = it->second;
    switch (axis) {
    case SDL_CONTROLLER_AXIS_LEFTX:
        pad.left.x = v;
        break;
    case SDL_CONTROLLER_AXIS_LEFTY:
        pad.left.y = v;
        break;
    case SDL_CONTROLLER_AXIS_RIGHTX:
        pad.right.x = v;
        break;
    case SDL_CONTROLLER_AXIS_RIGHTY:
        pad.right.y = v;
        break;
    default:
        break; // the triggers
    }
}

// The caller picks the stick by member pointer. Pads are not added together: the longest
// deflection wins, with y flipped to point up.
glm::vec2 DesktopInput::Stick(glm::vec2 Pad::*which) const {
    glm::vec2 best{0.0f};
    float bestLength = 0.0f;
    for (const auto& [id, pad] : _pads) {
        const glm::vec2 raw{(pad.*which).x, -(pad.*which).y};
        const float length = std::sqrt(raw.x * raw.x + raw.y * raw.y);
        if (length > bestLength) {
            best = raw;
            bestLength = length;
        }
    }
    // The upper limit keeps the divisor below at 0.05 or more.
    const float dead = std::clamp(gamepadDeadZone, 0.0f, 0.95f);
    // Also catches no pads or centred sticks, so the division by bestLength never meets zero.
    if (bestLength <= dead) {
        return glm::vec2(0.0f);
    }
    // Stretched, so just past the dead zone is a slow walk rather than a jump to its edge.
    const float length = std::min(1.0f, (bestLength - dead) / (1.0f - dead));
    // With a dead zone of 0.2, a deflection of 0.6 gives (0.6 - 0.2) / 0.8 = 0.5. Corner readings
    // longer than 1 are capped at 1.
    return best / bestLength * length;
}

glm::vec2 DesktopInput::gamepadMove() const {
    return Stick(&Pad::left);
}

glm::vec2 DesktopInput::gamepadLook() const {
    return Stick(&Pad::right);
}

glm::vec2 DesktopInput::LookStart(glm::vec2 direction) const {
    // Of the spots with no UI under them, the one with the most room ahead of the drag.
    float bestRoom = -1.0f;
    // Stays negative when UI covers all the candidate spots; ApplyGamepad tests x for that.
    glm::vec2 best{-1.0f};
    for (float fy : LOOK_START_Y) {
        for (float fx : LOOK_START_X) {
            const glm::vec2 at = glm::vec2(fx, fy) * _drawable;
            if (UISystem::IsPointerOverUI(at)) {
                continue;
            }
            float room = 1e30f;
            for (int axis = 0; axis < 2; ++axis) {
                const float d = direction[axis] / _drawable[axis]; // screens a second, per unit of speed
                if (d > 0.0f) {
                    room = std::min(room, (_drawable[axis] - at[axis]) / _drawable[axis] / d);
                } else if (d < 0.0f) {
                    room = std::min(room, at[axis] / _drawable[axis] / -d);
                }
            }
            // For a push straight right the spots at x = 0.15 have the most room and tie with each
            // other, so the one at y = 0.5 wins if no UI covers it.
            if (room > bestRoom) {
                bestRoom = room;
                best = at;
            }
        }
    }
    return best;
}

void DesktopInput::LiftLookFinger() {
    if (_lookFinger < 0) {
        return;
    }
    if (InputSystem* input = InputSystem::Current()) {
        input->FingerUp(_lookFinger);
    }
    // Remembered so that the next drag takes the other id.
    _lastLookFinger = _lookFinger;
    _lookFinger = -1;
}

void DesktopInput::ApplyGamepad(float realDeltaTime) {
    InputSystem* input = InputSystem::Current();
    const glm::vec2 look = gamepadLook();
    if (!input || look == glm::vec2(0.0f)) {
        LiftLookFinger();
        return;
    }
    // At full deflection, speed 1 and 1280 pixels across, a 0.016 s frame moves the finger about
    // 20 pixels. Negative time counts as none.
    const glm::vec2 step = look * gamepadLookSpeed * _drawable * std::max(0.0f, realDeltaTime);
    if (_lookFinger >= 0) {
        const glm::vec2 next = _lookAt + step;
        // A position outside the drawable is never sent; the finger is lifted where it last was.
        if (next.x >= 0.0f && next.y >= 0.0f && next.x < _drawable.x && next.y < _drawable.y) {
            _lookAt = next;
            input->FingerMove(_lookFinger, next);
            return;
        }
        LiftLookFinger(); // at the edge: a new finger goes on from a spot with room
    }
    const glm::vec2 start = LookStart(look);
    if (start.x < 0.0f) {
        return; // UI everywhere: a menu, where the stick has nothing to turn
    }
    _lookFinger = _lastLookFinger == GAMEPAD_LOOK_FINGER ? GAMEPAD_LOOK_FINGER + 1 : GAMEPAD_LOOK_FINGER;
    _lookAt = start;
    // The finger only lands in this frame; dragging starts with the next call, measured from
    // _lookAt.
    input->FingerDown(_lookFinger, start);
}

void DesktopInput::HandleWindow(const SDL_Event& event, Request& request) {
    switch (event.window.event) {
    case SDL_WINDOWEVENT_CLOSE:
        request = Request::Quit;
        break;
    // Only reported: the new sizes still have to come in through SetWindowSize.
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        request = Request::Resized;
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        SetFocus(false, _minimized);
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        SetFocus(true, _minimized);
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
        SetFocus(_focused, true);
        break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
        SetFocus(_focused, false);
        break;
    default:
        break;
    }
}

void DesktopInput::SetFocus(bool focused, bool minimized) {
    const bool wasPaused = paused();
    _focused = focused;
    _minimized = minimized;
    // Minimising may bring both a focus loss and a minimise event; the second leaves paused() true
    // and stops here, so the input is cancelled once.
    if (paused() == wasPaused) {
        return;
    }
    if (paused()) {
        ReleaseEverything();
    }
    SyncPause();
}

void DesktopInput::SyncPause() const {
    if (!Engine::HasCurrent()) {
        return;
    }
    if (paused()) {
        Engine::Current().HoldPause(AppPause::Window);
    } else {
        Engine::Current().ReleasePause(AppPause::Window);
    }
}

void DesktopInput::ReleaseEverything() {
    _mouseDown = false;
    _fingers.clear();
    // Cleared directly rather than through KeyChanged, as CancelAll below ends the keys and
    // fingers in the InputSystem. Steered joysticks return to 0 at the next ApplyKeyboard, which
    // then finds no direction.
    _held.fill(false);
    _padHolds.fill(0);
    // The pads stay connected; what they held is let go, as the keys are.
    for (auto& [id, pad] : _pads) {
        pad.buttons.fill(false);
        // A stick still pushed reads as centred until SDL reports its axis moving again.
        pad.left = pad.right = glm::vec2(0.0f);
    }
    if (_lookFinger >= 0) {
        // No FingerUp here, unlike LiftLookFinger, since CancelAll covers this finger too.
        _lastLookFinger = _lookFinger;
        _lookFinger = -1;
    }
    if (InputSystem* input = InputSystem::Current()) {
        input->CancelAll();
    }
}

} // namespace engine
