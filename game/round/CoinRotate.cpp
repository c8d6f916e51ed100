/*
 * Turns the coin a little each frame by an angle scaled with the frame's time.
 */
#include "game/round/CoinRotate.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

void CoinRotate::Update() {
    const glm::quat turn = glm::angleAxis(glm::radians(rotateSpeed * engine::Time::deltaTime()), glm::vec3(0, 1, 0));
    // The new turn multiplies from the left, so its axis is the world's, not the coin's.
    transform().SetRotation(turn * transform().rotation());
}
