#pragma once

#include <glm/vec3.hpp>
#include <memory>

#include "engine/core/SceneObject.h"
#include "engine/render/Material.h"

// Builds one nextbot: an object tagged "NextBot" with its brain, a navigation agent, a solid
// capsule body, its sound, its face (a billboard with the shared material), and children with the detection
// sphere and the hit box. It is not registered with
// MapObjectManager; the spawner does that. Call inside an ObjectBatch so the fields are set before the parts wake;
// needs the navigation world to walk.
class NextBotTemplate {
public:
    static constexpr float BODY_RADIUS = 0.5f;
    static constexpr float BODY_HEIGHT = 2.0f;
    // Small enough that a patrol point is really reached, large enough for the agent's braking.
    static constexpr float DISTANCE_TOLERANCE = 0.5f;
    // A little wider than the body, so a runner pressed against it is struck.
    static constexpr float HIT_BOX_WIDTH = 1.4f;

    // The face is a square picture as tall as the body.
    static constexpr float FACE_SIZE = 2.2f;
    // The voice is at full volume this near, and halves with each doubling of the distance beyond.
    static constexpr float VOICE_FULL_DISTANCE = 2.0f;

    static engine::SceneObject& Spawn(glm::vec3 position, bool isRandomBot = false);

    // The one material all nextbots draw with; BotLoader puts the monster's picture on it.
    static const std::shared_ptr<engine::Material>& SharedMaterial();
};
