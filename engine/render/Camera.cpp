/*
 * Turns a camera's transform and lens fields into matrices, and picks which camera is the view.
 * WorldToScreenPoint chains both matrices, projection after view, then maps the result to pixels.
 * Nothing is cached, so a moved object or changed field shows in the next call.
 */
#include "engine/render/Camera.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/mat3x3.hpp>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

namespace engine {

glm::mat4 Camera::ViewMatrix() const {
    const Transform& t = transform();
    const glm::vec3 eye = t.position();
    const glm::mat3 r = glm::mat3_cast(t.rotation());
    // Rows: right, up and backward, so forward becomes -z.
    glm::mat4 view(1.0f);
    // The columns of r are the object's axes; writing them as rows transposes the rotation, which
    // inverts it.
    for (int i = 0; i < 3; ++i) {
        view[i][0] = r[0][i];
        view[i][1] = r[1][i];
        view[i][2] = -r[2][i];
    }
    // Moves the eye to the origin. With no rotation and the eye at z = -5, the world origin gets
    // view z = -5, five units in front.
    view[3][0] = -glm::dot(r[0], eye);
    view[3][1] = -glm::dot(r[1], eye);
    view[3][2] = glm::dot(r[2], eye);
    return view;
}

glm::mat4 Camera::ProjectionMatrix(float aspect) const {
    return glm::perspective(glm::radians(fieldOfView), aspect, nearClipPlane, farClipPlane);
}

glm::vec3 Camera::WorldToScreenPoint(glm::vec3 world, glm::vec2 screen) const {
    // A screen of zero height would divide by zero, so it counts as square.
    const float aspect = screen.y > 0.0f ? screen.x / screen.y : 1.0f;
    const glm::vec4 clip = ProjectionMatrix(aspect) * ViewMatrix() * glm::vec4(world, 1.0f);
    // w is the distance in front; keep a point on the camera plane finite.
    float w = clip.w;
    if (std::abs(w) < 1e-6f) {
        w = w < 0.0f ? -1e-6f : 1e-6f;
    }
    const glm::vec2 ndc = glm::vec2(clip) / w;
    // Maps -1..1 to pixels: x = 0 on a 1280 wide screen gives 640. The unclamped clip.w is
    // returned, so its sign still tells front from behind.
    return {(ndc.x * 0.5f + 0.5f) * screen.x, (ndc.y * 0.5f + 0.5f) * screen.y, clip.w};
}

Camera* Camera::main() {
    if (!Engine::HasCurrent()) {
        return nullptr;
    }
    Camera* best = nullptr;
    for (Camera* c : Enabled()) {
        if (!c->isActiveAndEnabled()) {
            continue;
        }
        // Strict comparisons keep the earlier camera on a full tie, including between two tagged
        // ones.
        const bool better = !best || c->depth > best->depth ||
                            (c->depth == best->depth && c->sceneObject().CompareTag("MainCamera") &&
                             !best->sceneObject().CompareTag("MainCamera"));
        if (better) {
            best = c;
        }
    }
    return best;
}

} // namespace engine
