/*
 * Moves the field of view linearly between its two limits and offsets the camera's height by a
 * sine of the game clock. Start sets the resting position and bob that Update works from. Other
 * code changes the bob through the targets.
 */
#include "game/player/RunCamera.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

void RunCamera::Start() {
    originPos = transform().localPosition();
    if (!cam) {
        cam = sceneObject().GetComponent<engine::Camera>();
    }
    if (cam) {
        cam->fieldOfView = walkingFOV;
    }
    howFast = targetHowFast = walkingShakeSpeed;
    howBig = targetHowBig = headBob ? walkingShakeBienDo : 0.0f;
}

void RunCamera::Update() {
    const float dt = engine::Time::deltaTime();
    if (cam) {
        float& fov = cam->fieldOfView;
        if (isRunning && isRunning()) {
            fov += changeSpeed * dt;
            if (fov >= runningFOV) {
                fov = runningFOV;
            }
        } else {
            fov -= changeSpeed * dt;
            if (fov <= walkingFOV) {
                fov = walkingFOV;
            }
        }
    }

    const float a = howBig;
    const float s = static_cast<float>(std::sin(engine::Time::time() * howFast));
    const float offset = a * s;
    // With a size of 0.025 this holds while the sine is below 0.2; with a size of 0 it holds every
    // frame, so a bob switched on starts at once.
    if (std::abs(offset) < 0.005f) {
        condition = true;
        howBig = targetHowBig;
        howFast = targetHowFast;
    } else {
        condition = false;
    }
    transform().SetLocalPosition({originPos.x, originPos.y + offset, originPos.z});
}
