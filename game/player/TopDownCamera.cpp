#include "game/player/TopDownCamera.h"

#include "engine/core/Transform.h"

void TopDownCamera::LateUpdate() {
    engine::SceneObject* followed = target.get();
    if (!followed) {
        return;
    }
    transform().SetPosition(followed->transform().position() + offset);
    // Pitched down a quarter turn: forward is -y.
    transform().SetRotation(engine::Transform::QuatFromEuler({90.0f, 0.0f, 0.0f}));
}
