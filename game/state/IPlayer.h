#pragma once

#include "game/state/IDieable.h"

namespace engine {
class SceneObject;
}

// The player as the nextbots and their registry see it: a runner that takes strikes and can be
// brought back. The player controller implements it, so the nextbots never need its header.
class IPlayer : public IDieable {
public:
    // A nextbot's strike; the player decides whether it counts (dead, immune, cooling down).
    virtual void GetHit(float atkDamage, engine::SceneObject& enemy) = 0;
    // Back to life after the revival offer.
    virtual void Revive() = 0;
};
