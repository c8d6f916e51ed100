#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
public:
    // Local units, times the largest |axis| of the object's lossy scale.
    float radius = 0.5f;

protected:
    ShapeSize WorldShape(const glm::vec3& scale) const override;
};

} // namespace engine
