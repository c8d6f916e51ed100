/*
 * Sums the horizontal steps between frames, ignoring height: moving 3 in x and 4 in z adds 5.
 */
#include "game/player/DistanceMeter.h"

#include <glm/geometric.hpp>

#include "engine/core/Transform.h"

void DistanceMeter::Start() { _last = transform().position(); }

void DistanceMeter::LateUpdate() {
    const glm::vec3 now = transform().position();
    distance += glm::length(glm::vec2(now.x - _last.x, now.z - _last.z));
    _last = now;
}
