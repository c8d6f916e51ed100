#pragma once

#include <functional>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"

// The first-person camera's head bob and run zoom. The field of view eases towards runningFOV
// while the player runs and back to walkingFOV otherwise, at changeSpeed degrees a second; the
// camera bobs up and down about its starting local position. A new bob size or speed
// (targetHowBig, targetHowFast) is only taken up as the bob passes through zero, so it never jumps.
class RunCamera : public engine::Component {
public:
    glm::vec3 originPos{0.0f};
    // The bob in use: radians a second of the game clock, and metres.
    float howFast = 0.0f;
    float howBig = 0.0f;
    float walkingShakeSpeed = 8.0f;
    float walkingShakeBienDo = 0.03f;
    float runningShakeSpeed = 14.0f;
    float runningShakeBienDo = 0.06f; // carried for the template; the bob does not use it
    float runningFOV = 70.0f;
    float walkingFOV = 60.0f;
    float changeSpeed = 20.0f; // degrees a second
    // The camera on this object when not set.
    engine::Ref<engine::Camera> cam;
    float targetHowBig = 0.0f;
    // Off: the bob's size is 0 (a comfort setting).
    bool headBob = true;
    float targetHowFast = 0.0f;
    // True on frames where the bob was near zero (and the targets were taken up).
    bool condition = false;
    // Set by the player template; the player's running state.
    std::function<bool()> isRunning = [] { return false; };

    void Start() override;
    void Update() override;
};
