#pragma once

#include <array>
#include <glm/vec2.hpp>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/Key.h"
#include "engine/input/Touch.h"

namespace engine {

// Turns raw finger and key events into each frame's input (read through Input).
//
//   InputSystem input;          // add it first: its BeginFrame must run before the other systems'
//   engine.AddSystem(input);
//
// A backend feeds events at any time; they take effect at the next BeginFrame, so events fed
// during a frame are seen the frame after. The newest live system is current. Destroying it
// removes it from the current engine's systems.
//
// Per frame a finger is listed once, in the order the fingers went down: Began in the first frame
// (delta 0, at its latest position even if it also moved), then Moved (delta = movement since last
// frame) or Stationary, then Ended once at its last position (delta = its last movement), then it
// is gone. A finger that goes down and up between two frames still begins in one frame and ends in
// the next; one that goes down and is cancelled between two frames is never listed. Cancelled
// fingers are listed as Canceled once. A finger id reused while its last touch is still being
// listed as ended begins the frame after.
class InputSystem : public FrameSystem {
public:
    InputSystem();
    ~InputSystem() override;
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    // The newest live system, or nullptr.
    static InputSystem* Current() { return _current; }

    // A finger id that is already down is moved there instead. The mouse is finger 0.
    void FingerDown(int fingerId, glm::vec2 position);
    // Unknown or lifted fingers are ignored.
    void FingerMove(int fingerId, glm::vec2 position);
    void FingerUp(int fingerId);
    // The system took the touch (a call, a gesture): no Ended, no click.
    void FingerCancel(int fingerId);
    // Repeats while held are ignored. A key pressed and released between two frames is down (and
    // held) in one frame and up in the next.
    void KeyDown(Key key);
    void KeyUp(Key key);
    // Focus lost or app paused: cancels every finger and releases every key.
    void CancelAll();

    // Commits the events that arrived since the last frame.
    void BeginFrame() override;
    // While the app is paused input is still committed, for whatever is shown over the paused game.
    void PausedFrame(float /*realDeltaTime*/) override { BeginFrame(); }

private:
    friend class Input;
    friend class UISystem;

    struct Finger {
        int id;
        glm::vec2 position;      // latest
        glm::vec2 framePosition; // as listed last frame
        bool listed = false;     // its Began has been listed
        bool lifted = false;
        bool canceled = false;
        bool finished = false; // Ended or Canceled listed; dropped at the next commit
    };
    struct KeyState {
        bool raw = false; // as the backend last said
        bool wentDown = false;
        bool wentUp = false;
        bool upNextFrame = false;
        bool held = false;
        bool down = false;
        bool up = false;
    };

    // The finger with this id that is still on the screen, or nullptr.
    Finger* LiveFinger(int fingerId);
    KeyState* StateOf(Key key);

    static inline InputSystem* _current = nullptr;

    long _committedFrame = -1;    // Time::frameCount of the last BeginFrame
    std::vector<Finger> _fingers; // in the order they went down
    std::vector<Touch> _touches;
    std::array<KeyState, static_cast<std::size_t>(Key::Count)> _keys{};
};

} // namespace engine
