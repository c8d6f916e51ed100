#pragma once

#include <algorithm>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

// Base of the components the renderer reads (meshes, figures, billboards, lights, screen effects):
// each is listed while it is enabled on an active object, oldest enabled first, so the renderer
// visits only what it draws. Like Canvas, it registers in OnEnable and leaves in OnDisable.
template <typename T> class RenderComponent : public Component {
public:
    void OnEnable() final {
        Component::OnEnable();
        _enabled.push_back(static_cast<T*>(this));
    }
    void OnDisable() final {
        std::erase(_enabled, static_cast<T*>(this));
        Component::OnDisable();
    }

    // In the order they were enabled. One being destroyed this frame is still listed until the end
    // of the frame: test isActiveAndEnabled() before drawing it.
    static const std::vector<T*>& Enabled() { return _enabled; }

private:
    static inline std::vector<T*> _enabled;
};

} // namespace engine
