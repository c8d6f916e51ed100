#pragma once

#include <glm/vec3.hpp>

namespace engine {

class Collider;
class SceneObject;

// One collider crossed by a ray: where the ray first meets it.
struct RaycastHit {
    Collider* collider = nullptr;
    SceneObject* sceneObject = nullptr;
    glm::vec3 point{0.0f};
    // Unit surface normal, facing the ray's origin side.
    glm::vec3 normal{0.0f};
    // From the ray's origin, in world units.
    float distance = 0.0f;
};

} // namespace engine
