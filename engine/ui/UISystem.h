#pragma once

#include <glm/vec2.hpp>
#include <map>

#include "engine/core/Engine.h"
#include "engine/core/Ref.h"

namespace engine {

class SceneObject;
class UIRect;
class Widget;

// Routes each frame's touches to the widgets.
//
//   InputSystem input; UISystem ui;
//   engine.AddSystem(input);
//   engine.AddSystem(ui);       // right after the input: it reads the touches input just committed
//
// In a frame where the current InputSystem has not committed yet (added after this system, or not
// added), nothing is routed and an error is logged once: last frame's touches would begin twice.
// A touch that begins goes to the topmost widget under it (higher Canvas sortingOrder first, then
// later siblings and children), counting only active-and-enabled widgets whose UIRect is active,
// enabled and a raycast target; see Widget for who handles it. Widget callbacks may destroy,
// disable or create widgets and canvases; a widget gone or disabled simply stops getting its touch.
// The newest live system is current; destroying it removes it from the current engine.
class UISystem : public FrameSystem {
public:
    UISystem();
    ~UISystem() override;
    UISystem(const UISystem&) = delete;
    UISystem& operator=(const UISystem&) = delete;

    // The newest live system, or nullptr.
    static UISystem* Current() { return _current; }

    // A widget that could be hit (as for a touch that begins) lies under the finger's position this
    // frame; false when it has no touch. A UIRect with no widget on its object is layout only.
    static bool IsPointerOverUI(int fingerId);
    static bool IsPointerOverUI(glm::vec2 position);
    // The finger's current touch began over a widget: true while it lasts, wherever it slides.
    // Camera drags read this rather than IsPointerOverUI, which turns true when a drag crosses a
    // button. False with no current system.
    static bool TouchBeganOverUI(int fingerId);

    void BeginFrame() override;
    // Widgets take touches while the app is paused too (a full-screen ad's close button); what the
    // ad covers gets none, since the ad's canvas lies on top.
    void PausedFrame(float /*realDeltaTime*/) override { BeginFrame(); }

private:
    struct Hit {
        UIRect* rect = nullptr;    // the topmost hit element
        Widget* handler = nullptr; // who takes a touch that begins there; may be nullptr
    };
    // The topmost widget-bearing raycast target at the position.
    static Hit HitAt(glm::vec2 position);

    struct Capture {
        Ref<Widget> handler; // empty when the touch began on a widget that only blocks
    };
    static bool HitIn(SceneObject& object, glm::vec2 position, Hit& hit);
    static Widget* HandlerFrom(SceneObject& object);

    static inline UISystem* _current = nullptr;

    bool _orderReported = false;
    std::map<int, Capture> _captures; // by finger id, until the frame after its touch ends
};

} // namespace engine
