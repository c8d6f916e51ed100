#pragma once

#include <glm/vec4.hpp>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace engine {
class Material;
}

// The death view's colour: each time it is enabled, "_OverlayColor" of its full-screen material
// fades from `startColor` to `endColor` over `timeEffect` seconds of game time and stays there.
// The picture goes through the material by a FullScreenEffect sharing it on the same object.
class DeadPostProcess : public engine::Component {
public:
    std::shared_ptr<engine::Material> material;
    float timeEffect = 1.5f;
    glm::vec4 startColor{0.0f};
    glm::vec4 endColor{0.0f};

    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine IEFade();

    engine::RoutineId _fade = 0;
};
