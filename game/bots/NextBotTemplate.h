#pragma once

#include <glm/vec3.hpp>

#include "engine/core/SceneObject.h"

// Builds one nextbot: an object tagged "NextBot" with its brain, a navigation agent and a solid
// capsule body. It is not registered with MapObjectManager; the spawner does that. Call inside an
// ObjectBatch so the fields are set before the parts wake; needs the navigation world to walk.
class NextBotTemplate {
public:
    static constexpr float BODY_RADIUS = 0.5f;
    static constexpr float BODY_HEIGHT = 2.0f;
    // Small enough that a patrol point is really reached, large enough for the agent's braking.
    static constexpr float DISTANCE_TOLERANCE = 0.5f;

    static engine::SceneObject& Spawn(glm::vec3 position, bool isRandomBot = false);
};
