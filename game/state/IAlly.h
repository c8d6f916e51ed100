#pragma once

#include "game/state/IDieable.h"

namespace engine {
class SceneObject;
}

// An ally runner as the nextbots see it: something to chase that a strike kills. The ally
// controller implements it, so the nextbots need no header of the allies.
class IAlly : public IDieable {
public:
    // A nextbot's strike; `enemy` is the striker, null when nobody struck (the debug key).
    virtual void GetHit(float atkDamage, engine::SceneObject* enemy) = 0;
};
