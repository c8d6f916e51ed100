#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A box centred on `center`, turned with its object.
class BoxCollider : public Collider {
public:
    // Full edge lengths in local units, times the object's lossy scale.
    glm::vec3 size{1.0f};

protected:
    ShapeSize WorldShape(const glm::vec3& scale) const override;
};

} // namespace engine
