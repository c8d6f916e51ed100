#pragma once

#include <glm/vec3.hpp>

namespace engine {

// An oriented box (turned by yawDegrees about +y, as Transform yaws) whose walkable floor becomes
// polygons of its own, such as a door's passage, so that it can be closed later without cutting
// anything else.
struct NavVolume {
    glm::vec3 center{0.0f};
    glm::vec3 halfExtents{0.0f};
    float yawDegrees = 0.0f;
};

} // namespace engine
