#pragma once

#include "engine/core/Component.h"
#include "engine/input/Touch.h"

namespace engine {

class UIRect;

// Base of the things drawn on a Canvas. A widget needs a UIRect on its own object; without one it
// is never hit. The UISystem gives a touch that begins over the topmost widget to the first widget
// on that object or on its parents (up to the canvas) that handles pointers, and keeps feeding
// that widget the touch until it ends, wherever it goes.
class Widget : public Component {
public:
    // The UIRect on this object, or nullptr.
    UIRect* rect() const;

protected:
    friend class UISystem;

    // True for widgets that take touches; the others only block them.
    virtual bool HandlesPointer() const { return false; }
    // A touch began over this widget (or over a widget under it that does not handle pointers).
    virtual void PointerDown(const Touch& /*touch*/) {}
    // Each later frame while that touch is Moved or Stationary.
    virtual void PointerDrag(const Touch& /*touch*/) {}
    // The touch ended or was cancelled; `over` when it ended over this widget (never when cancelled).
    virtual void PointerUp(const Touch& /*touch*/, bool /*over*/) {}
};

} // namespace engine
