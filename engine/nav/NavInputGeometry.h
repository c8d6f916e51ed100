#pragma once

#include <array>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/nav/NavVolume.h"

namespace engine {

// The level's solid geometry as a triangle soup, plus the volumes to keep apart.
//
// Winding: a triangle (a, b, c) faces the side cross(b - a, c - a) points to, and faces should
// point out of their solids (up for a floor). Input wound the other way round throughout is
// recognised by the sign of the volume it encloses and turned over, so either convention works as
// long as the whole input uses one.
struct NavInputGeometry {
    std::vector<glm::vec3> vertices;
    std::vector<std::array<int, 3>> triangles;
    // At most NavMesh::MAX_VOLUMES.
    std::vector<NavVolume> volumes;

    // Appends a solid box of the given full size, wound outward, turned by yawDegrees about +y.
    void AddBox(glm::vec3 center, glm::vec3 size, float yawDegrees = 0.0f);
    // The same, turned by any rotation (a tilted ramp slab).
    void AddBox(glm::vec3 center, glm::vec3 size, const glm::quat& rotation);
};

} // namespace engine
