#include "game/player/TPSCamera.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Time.h"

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
    t.SetPosition(position + (goal - position) * std::clamp(dt * cameraSpeed, 0.0f, 1.0f));
}
