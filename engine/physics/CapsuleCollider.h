#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A capsule along the object's local y axis.
class CapsuleCollider : public Collider {
public:
    // Times the larger of |scale.x| and |scale.z|.
    float radius = 0.5f;
    // End to end, caps included, times |scale.y|; never less than twice the radius.
    float height = 2.0f;

protected:
    ShapeSize WorldShape(const glm::vec3& scale) const override;
};

} // namespace engine
