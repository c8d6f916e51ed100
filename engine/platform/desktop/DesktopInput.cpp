#include "engine/platform/desktop/DesktopInput.h"

#include <SDL2/SDL.h>
#include <algorithm>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/TouchButton.h"

namespace engine {
namespace {

constexpr int MOUSE_FINGER = 0;

// By scancode: the keys sit where a player's fingers expect them on any layout.
std::optional<Key> KeyFor(SDL_Scancode code) {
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
    default:
        return std::nullopt;
    }
}

} // namespace

void DesktopInput::SetWindowSize(glm::ivec2 window, glm::ivec2 drawable) {
    if (window.x <= 0 || window.y <= 0 || drawable.x <= 0 || drawable.y <= 0) {
        return;
    }
    _drawable = glm::vec2(drawable);
    _pixelsPerUnit = glm::vec2(drawable) / glm::vec2(window);
    Input::SetScreenSize(_drawable);
    Camera::screenSize = _drawable;
}

glm::vec2 DesktopInput::FromWindow(float x, float y) const {
    return {x * _pixelsPerUnit.x, _drawable.y - y * _pixelsPerUnit.y};
}

glm::vec2 DesktopInput::FromNormalized(float x, float y) const {
    return {x * _drawable.x, (1.0f - y) * _drawable.y};
}

glm::vec2 DesktopInput::keyboardDirection() const {
    auto held = [&](Key a, Key b) { return _held[static_cast<std::size_t>(a)] || _held[static_cast<std::size_t>(b)]; };
    const float x = (held(Key::D, Key::Right) ? 1.0f : 0.0f) - (held(Key::A, Key::Left) ? 1.0f : 0.0f);
    const float y = (held(Key::W, Key::Up) ? 1.0f : 0.0f) - (held(Key::S, Key::Down) ? 1.0f : 0.0f);
    return {x, y};
}

void DesktopInput::ApplyKeyboard() {
    if (!Engine::HasCurrent()) {
        return;
    }
    const glm::vec2 direction = keyboardDirection();
    if (direction == glm::vec2(0.0f)) {
        // Also the ones disabled meanwhile: they must not come back still steering.
        for (const Ref<Joystick>& steered : _steered) {
            if (Joystick* j = steered.get()) {
                j->SetKeyboardDirection(direction);
            }
        }
        _steered.clear();
        return;
    }
    // A scan each frame while keys are held, so a joystick enabled meanwhile follows them too.
    for (Joystick* j : FindObjectsOfType<Joystick>()) {
        if (!j->isActiveAndEnabled()) {
            continue;
        }
        j->SetKeyboardDirection(direction);
        if (std::find(_steered.begin(), _steered.end(), j) == _steered.end()) {
            _steered.emplace_back(j);
        }
    }
}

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
        SetFocus(_focused, true);
        break;
    case SDL_APP_DIDENTERFOREGROUND:
        SetFocus(_focused, false);
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        HandleKey(event, event.type == SDL_KEYDOWN, request);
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
        const SdlFinger key{t.touchId, t.fingerId};
        auto it = _fingers.find(key);
        if (event.type == SDL_FINGERDOWN) {
            if (it == _fingers.end()) {
                int id = 1;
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
    if (down && (code == SDL_SCANCODE_F11 || (alt && code == SDL_SCANCODE_RETURN))) {
        request = Request::ToggleFullscreen;
        if (code == SDL_SCANCODE_RETURN) {
            return; // not a confirm as well
        }
    }
    const std::optional<Key> key = KeyFor(code);
    if (!key) {
        return;
    }
    _held[static_cast<std::size_t>(*key)] = down;
    if (InputSystem* input = InputSystem::Current()) {
        if (down) {
            input->KeyDown(*key);
        } else {
            input->KeyUp(*key);
        }
    }
    if (down) {
        for (const auto& [bound, button] : _buttonKeys) {
            if (bound == *key) {
                TouchButton::PressByKey(button);
            }
        }
    }
}

void DesktopInput::BindKeyToButton(Key key, std::string button) { _buttonKeys.emplace_back(key, std::move(button)); }

void DesktopInput::HandleWindow(const SDL_Event& event, Request& request) {
    switch (event.window.event) {
    case SDL_WINDOWEVENT_CLOSE:
        request = Request::Quit;
        break;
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
    _held.fill(false);
    if (InputSystem* input = InputSystem::Current()) {
        input->CancelAll();
    }
}

} // namespace engine
