#pragma once

#include <cstdint>

#include "engine/core/Component.h"

// A HUD object that hides itself: Hide() deactivates its object, and with `hideAfter` > 0 each time
// the object is shown it hides again after that many seconds of scaled time (a flash).
class AutoHideObject : public engine::Component {
public:
    // Seconds a showing lasts; 0 or less waits for a Hide() call.
    float hideAfter = 0.0f;

    void OnEnable() override;
    void OnDisable() override;
    void Hide();

private:
    std::uint64_t _pendingHide = 0;
};
