#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace engine {
class Camera;
}

// Follows the player from behind and above, easing its position and its aim each frame after
// everything else has moved. Does nothing while `player` is unset or gone; it never looks for one.
class TPSCamera : public engine::Component {
public:
    engine::Ref<engine::SceneObject> player;
    float distance = 10.0f; // behind the player
    float height = 5.0f;    // along the player's up
    // In the player's frame: the point looked at, and a shift of the resting place.
    glm::vec3 lookOffset{0.0f, 1.0f, 0.0f};
    glm::vec3 cameraPosOffset{0.0f};
    // Fractions of the remaining way covered per second (per frame: dt × speed, at most all of it).
    float cameraSpeed = 1.0f;
    float rotSpeed = 1.0f;
    // The camera keeps this far in front of the nearest solid of the level (a static, non-trigger
    // collider) between the point it looks at and itself, so it never looks through a wall.
    // Negative: no wall test. Needs a current PhysicsWorld; without one it follows freely.
    // The test is for the picture: while a camera on this object is not the view (the first-person
    // one is, or the camera is off), the camera only eases along; on its first frame as the view it
    // comes in to this side of the wall at once. Without a camera on the object it always tests.
    float wallMargin = 0.3f;

    void Start() override;
    void LateUpdate() override;

private:
    engine::Ref<engine::Camera> _camera;

    // The free length along `dir` from `from`, up to `length`, for a ball of radius wallMargin.
    float ClearLength(glm::vec3 from, glm::vec3 dir, float length) const;
};
