/*
 * Event methods only record changes, in _fingers and in the raw, wentDown and wentUp flags of
 * _keys; BeginFrame turns them into the touches and key states that hold until the next commit. A
 * finger's entry outlives its lift or cancel until that has been listed, so one id may own several
 * entries, at most one of them live.
 */
#include "engine/input/InputSystem.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

InputSystem::InputSystem() {
    if (_current) {
        Log::Warning("A second InputSystem was made; the newest one is current");
    }
    _current = this;
}

InputSystem::~InputSystem() {
    if (Engine::HasCurrent()) {
        Engine::Current().RemoveSystem(*this);
    }
    // An older system destroyed after a newer one was made must leave the newer one current.
    if (_current == this) {
        _current = nullptr;
    }
}

InputSystem::Finger* InputSystem::LiveFinger(int fingerId) {
    for (Finger& f : _fingers) {
        if (f.id == fingerId && !f.lifted && !f.canceled) {
            return &f;
        }
    }
    return nullptr;
}

InputSystem::KeyState* InputSystem::StateOf(Key key) {
    const auto index = static_cast<std::size_t>(key);
    // A negative key converts to a huge index, so this one comparison rejects both ends.
    return index < _keys.size() ? &_keys[index] : nullptr;
}

void InputSystem::FingerDown(int fingerId, glm::vec2 position) {
    if (Finger* f = LiveFinger(fingerId)) {
        f->position = position; // a missed up; better a move than a phantom press
        return;
    }
    _fingers.push_back(Finger{fingerId, position, position});
}

void InputSystem::FingerMove(int fingerId, glm::vec2 position) {
    if (Finger* f = LiveFinger(fingerId)) {
        f->position = position;
    }
}

void InputSystem::FingerUp(int fingerId) {
    if (Finger* f = LiveFinger(fingerId)) {
        f->lifted = true;
    }
}

void InputSystem::FingerCancel(int fingerId) {
    Finger* f = LiveFinger(fingerId);
    if (!f) {
        return;
    }
    if (!f->listed) {
        // Nobody has seen it yet: it never happened.
        _fingers.erase(_fingers.begin() + (f - _fingers.data()));
        return;
    }
    f->canceled = true;
}

void InputSystem::KeyDown(Key key) {
    KeyState* k = StateOf(key);
    if (k && !k->raw) {
        k->raw = true;
        k->wentDown = true;
    }
}

void InputSystem::KeyUp(Key key) {
    KeyState* k = StateOf(key);
    if (k && k->raw) {
        k->raw = false;
        k->wentUp = true;
    }
}

void InputSystem::CancelAll() {
    // Ids are copied first because FingerCancel can erase from _fingers, which would invalidate a
    // loop over it.
    std::vector<int> live;
    for (const Finger& f : _fingers) {
        if (!f.lifted && !f.canceled) {
            live.push_back(f.id);
        }
    }
    for (int id : live) {
        FingerCancel(id);
    }
    for (std::size_t i = 0; i < _keys.size(); ++i) {
        KeyUp(static_cast<Key>(i));
    }
}

void InputSystem::BeginFrame() {
    _committedFrame = Time::frameCount();
    // Dropping finished entries before the id check lets a reused finger's waiting touch begin in
    // this frame.
    std::erase_if(_fingers, [](const Finger& f) { return f.finished; });
    _touches.clear();
    std::vector<int> listedIds;
    for (Finger& f : _fingers) {
        if (std::find(listedIds.begin(), listedIds.end(), f.id) != listedIds.end()) {
            continue; // an earlier touch of this finger is still being listed
        }
        listedIds.push_back(f.id);
        Touch t{f.id, f.position, f.position - f.framePosition, TouchPhase::Stationary};
        // Tested before canceled and lifted, so a finger already lifted still gets its Began now
        // and its Ended at the next commit.
        if (!f.listed) {
            f.listed = true;
            t.phase = TouchPhase::Began;
            t.deltaPosition = glm::vec2(0.0f);
        } else if (f.canceled) {
            t.phase = TouchPhase::Canceled;
            f.finished = true;
        } else if (f.lifted) {
            t.phase = TouchPhase::Ended;
            f.finished = true;
        } else if (f.position != f.framePosition) {
            t.phase = TouchPhase::Moved;
        }
        f.framePosition = f.position;
        _touches.push_back(t);
    }

    for (KeyState& k : _keys) {
        const bool heldBefore = k.held;
        k.down = k.wentDown;
        // Reads upNextFrame before it is overwritten below. For a key tapped between frames, this
        // commit gives down and held true, up false and upNextFrame true; the next gives up true
        // and held false. Without heldBefore, up would already show in the first.
        k.up = k.upNextFrame || (k.wentUp && heldBefore);
        // Pressed and released since last frame: show it held now and released next frame.
        k.upNextFrame = k.wentDown && !k.raw;
        k.held = k.raw || k.upNextFrame;
        k.wentDown = k.wentUp = false;
    }
}

} // namespace engine
