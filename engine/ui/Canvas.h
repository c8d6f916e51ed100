#pragma once

#include <vector>

#include "engine/core/Component.h"

namespace engine {

// The root of a UI: its objects (each with a UIRect) are drawn in hierarchy order, parents before
// children, later siblings on top. A Canvas below another one starts a UI of its own.
class Canvas final : public Component {
public:
    // Higher is drawn on top; equal orders draw in the order the canvases were enabled.
    int sortingOrder = 0;

    void OnEnable() override;
    void OnDisable() override;

    // The enabled canvases on active objects, bottom first.
    static std::vector<Canvas*> InDrawOrder();

private:
    static inline std::vector<Canvas*> _enabled;
};

} // namespace engine
