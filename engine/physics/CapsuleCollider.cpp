/*
 * Sizes the capsule; the height floor keeps the half segment in Collider::worldBounds from going
 * negative, leaving a sphere at the limit.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

namespace engine {

Collider::ShapeSize CapsuleCollider::WorldShape(const glm::vec3& scale) const {
    const float r = std::abs(radius) * std::max(std::abs(scale.x), std::abs(scale.z));
    const float h = std::max(std::abs(height * scale.y), 2.0f * r);
    return {ShapeKind::Capsule, {r, h, 0.0f}};
}

} // namespace engine
