/*
 * Sizes the collision sphere by the largest axis of the scale, so it stays round under uneven
 * scaling.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

namespace engine {

Collider::ShapeSize SphereCollider::WorldShape(const glm::vec3& scale) const {
    // Scale (1, -3, 2) with radius 0.5 gives 1.5; abs lets a mirrored axis count by its size.
    const float s = std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
    return {ShapeKind::Sphere, {std::abs(radius) * s, 0.0f, 0.0f}};
}

} // namespace engine
