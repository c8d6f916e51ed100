#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class CharacterMover;
}

// Shoves the character mover on the same object away from a strike, on top of its own movement.
// The push fades at decayRate; with a decayRate of 0 it never fades.
class KnockBack : public engine::Component {
public:
    float mass = 3.0f;
    float pushForce = 0.0f;
    float decayRate = 0.0f;
    // The push velocity being applied, units per second.
    glm::vec3 impact{0.0f};

    void Start() override;
    void Update() override;

    // Adds a push along `direction` (any length; a zero one adds nothing) and moves by it at once.
    // A downward direction is flipped up, so a strike from above never drives the body into the floor.
    void AddImpact(glm::vec3 direction);

private:
    engine::CharacterMover* Mover();

    engine::Ref<engine::CharacterMover> _mover;
};
