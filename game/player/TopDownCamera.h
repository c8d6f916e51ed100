#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

// Hangs over the target looking straight down, after everything else has moved; the target's
// turning never turns the view. Does nothing while `target` is unset or gone.
class TopDownCamera : public engine::Component {
public:
    engine::Ref<engine::SceneObject> target;
    // World-space, from the target.
    glm::vec3 offset{0.0f, 15.0f, 0.0f};

    void LateUpdate() override;
};
