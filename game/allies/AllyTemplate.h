#pragma once

#include <glm/vec3.hpp>

#include "engine/core/SceneObject.h"

class TuningAssets;

// Builds one ally: an object tagged "Ally" on the runners' layer with its brain, a navigation
// agent and a solid capsule body; one inactive character figure per roster entry (the set-up shows
// a random one) with the character's portrait; footsteps and breathing; and a child with the
// nextbot sensor on its own layer. Values from the tuning's ally record. Call inside an
// ObjectBatch; needs the navigation world to walk.
class AllyTemplate {
public:
    static constexpr float BODY_RADIUS = 0.4f;
    static constexpr float BODY_HEIGHT = 1.8f;
    // The footsteps are at full volume this near and fade beyond, as a nextbot's voice does.
    static constexpr float SOUND_FULL_DISTANCE = 2.0f;

    static engine::SceneObject& Spawn(glm::vec3 position, const TuningAssets* assets);
};
