/*
 * Halves the scaled edge lengths, made positive so mirrored objects work too.
 */
#include "engine/physics/BoxCollider.h"

#include <glm/common.hpp>

namespace engine {

Collider::ShapeSize BoxCollider::WorldShape(const glm::vec3& scale) const {
    return {ShapeKind::Box, glm::abs(size * scale) * 0.5f};
}

} // namespace engine
