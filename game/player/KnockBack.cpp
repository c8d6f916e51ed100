/*
 * Keeps one push velocity that strikes add to and every frame applies and then shrinks. AddImpact
 * also moves the body at once, while Update carries on with what is left. Both work without a
 * mover, in which case only the velocity changes.
 */
#include "game/player/KnockBack.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/CharacterMover.h"

namespace {
// Below this speed a push is not worth a mover sweep; it still fades.
constexpr float MIN_PUSH_SPEED = 0.2f;
} // namespace

void KnockBack::Start() {
    _mover = sceneObject().GetComponent<engine::CharacterMover>();
}

void KnockBack::Update() {
    const float dt = engine::Time::deltaTime();
    if (glm::length(impact) > MIN_PUSH_SPEED) {
        if (auto* mover = Mover()) {
            mover->Move(impact * dt);
        }
    }
    // The share removed is capped at 1, so a long frame ends the push instead of reversing it.
    impact += (glm::vec3(0.0f) - impact) * std::clamp(decayRate * dt, 0.0f, 1.0f);
}

void KnockBack::AddImpact(glm::vec3 direction) {
    const float length = glm::length(direction);
    // Written as a negation so that a NaN length is refused too.
    if (!(length > 0.0f) || !std::isfinite(length)) {
        return;
    }
    glm::vec3 n = direction / length;
    n.y = std::abs(n.y);
    impact += n * pushForce / mass;
    if (auto* mover = Mover()) {
        mover->Move(impact * engine::Time::deltaTime());
    }
}

engine::CharacterMover* KnockBack::Mover() {
    // A strike can land before Start has run.
    if (!_mover) {
        _mover = sceneObject().GetComponent<engine::CharacterMover>();
    }
    return _mover.get();
}
