#include "game/player/TPSCamera.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"

namespace {

// The rotation whose forward is `dir` (nonzero) and whose up leans to world up.
glm::quat LookRotation(glm::vec3 dir) {
    dir = glm::normalize(dir);
    glm::vec3 up(0, 1, 0);
    if (std::abs(glm::dot(dir, up)) > 0.9999f) {
        up = glm::vec3(0, 0, 1);
    }
    return glm::quatLookAtLH(dir, up);
}

} // namespace

void TPSCamera::Start() {
    _camera = sceneObject().GetComponent<engine::Camera>();
}

void TPSCamera::LateUpdate() {
    engine::SceneObject* target = player.get();
    if (!target) {
        return;
    }
    const float dt = engine::Time::deltaTime();
    const engine::Transform& p = target->transform();
    const glm::vec3 playerPos = p.position();
    const glm::quat playerRot = p.rotation();
    engine::Transform& t = transform();

    const glm::vec3 lookPoint = playerPos + playerRot * lookOffset;
    const glm::vec3 toLook = lookPoint - t.position();
    if (glm::dot(toLook, toLook) > 1e-12f) {
        t.SetRotation(glm::slerp(t.rotation(), LookRotation(toLook), std::clamp(dt * rotSpeed, 0.0f, 1.0f)));
    }

    const glm::vec3 goal = playerPos + playerRot * cameraPosOffset + p.up() * height - p.forward() * distance;
    const glm::vec3 position = t.position();
    glm::vec3 next = position + (goal - position) * std::clamp(dt * cameraSpeed, 0.0f, 1.0f);

    // A wall between the player and the eased spot: the camera comes in to this side of it at once
    // (easing there would show the level from outside), then eases out again as the way clears.
    const glm::vec3 fromLook = next - lookPoint;
    const float length = glm::length(fromLook);
    const engine::Camera* own = _camera.get();
    const bool isTheView = !own || engine::Camera::main() == own;
    if (wallMargin >= 0.0f && length > 1e-4f && isTheView) {
        const glm::vec3 dir = fromLook / length;
        next = lookPoint + dir * ClearLength(lookPoint, dir, length);
    }
    t.SetPosition(next);
}

float TPSCamera::ClearLength(glm::vec3 from, glm::vec3 dir, float length) const {
    const engine::PhysicsWorld* physics = engine::PhysicsWorld::Current();
    if (!physics) {
        return length;
    }
    // A ball cast made of five rays: the centre and four round it at the ball's radius, all parallel.
    // The side rays start within the player's body, which is wider than the ball, so not in a wall.
    glm::vec3 side = glm::cross(dir, glm::vec3(0, 1, 0));
    side = glm::dot(side, side) > 1e-6f ? glm::normalize(side) : glm::vec3(1, 0, 0);
    const glm::vec3 up = glm::cross(side, dir);
    const glm::vec3 offsets[] = {glm::vec3(0.0f), side, -side, up, -up};
    float clear = length;
    for (const glm::vec3& offset : offsets) {
        physics->RaycastEach(
            from + offset * wallMargin, dir, length + wallMargin,
            [&](const engine::RaycastHit& hit) {
                // Only the level's own solids: walls, floors, doors. Runners and nextbots pass.
                if (hit.collider && hit.collider->isStatic) {
                    clear = std::min(clear, std::max(hit.distance - wallMargin, 0.0f));
                }
                return true;
            },
            0xFFFFFFFFu, false);
    }
    return clear;
}
