#pragma once

#include <vector>

#include "engine/core/Callbacks.h"
#include "engine/ui/Widget.h"

namespace engine {

// Clicks when a touch that began on it ends on it while it is interactable (at both ends).
class Button : public Widget {
public:
    bool interactable = true;
    Callbacks<> onClick;

    // A touch that began on it is still down.
    bool isPressed() const { return !_fingers.empty(); }

    void OnDisable() override;

protected:
    bool HandlesPointer() const override { return true; }
    void PointerDown(const Touch& touch) override;
    void PointerUp(const Touch& touch, bool over) override;

private:
    std::vector<int> _fingers;
};

} // namespace engine
