#pragma once

#include <glm/vec3.hpp>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "game/level/SpecialArea.h"
#include "game/state/FastSingleton.h"

// The level's shape as the nextbots see it: the rectangle patrol points are kept in, the special
// areas whose points are replaced, and the second floor when there is one.
class MapConfig : public FastSingleton<MapConfig> {
public:
    engine::Ref<engine::SceneObject> topRight;   // the corner with the largest x and z
    engine::Ref<engine::SceneObject> bottomLeft; // the corner with the smallest x and z
    std::vector<engine::Ref<SpecialArea>> SpecialAreas;
    bool inMultipleFloorMap = false;
    float secondFloorY = 0.0f;

    // x and z clamped into the rectangle, y unchanged. Unchanged while a corner is missing.
    glm::vec3 ClampPositionInsideMap(glm::vec3 position) const;
    // The replacement point of the first listed area that holds the point, else the point.
    glm::vec3 GetFinalPointInMap(const glm::vec3& point) const;
};
