/*
 * Adjusts points to the level's shape. The two methods are independent: one clamps to the corner
 * rectangle, the other swaps a point inside a special area for that area's replacement.
 */
#include "game/level/MapConfig.h"

#include <algorithm>

glm::vec3 MapConfig::ClampPositionInsideMap(glm::vec3 position) const {
    const engine::SceneObject* low = bottomLeft.get();
    const engine::SceneObject* high = topRight.get();
    if (!low || !high) {
        return position;
    }
    const glm::vec3 a = low->transform().position();
    const glm::vec3 b = high->transform().position();
    // std::clamp needs its low bound first, so the corners are sorted per axis; corners at x 40
    // and -40 still turn 55 into 40.
    position.x = std::clamp(position.x, std::min(a.x, b.x), std::max(a.x, b.x));
    position.z = std::clamp(position.z, std::min(a.z, b.z), std::max(a.z, b.z));
    return position;
}

glm::vec3 MapConfig::GetFinalPointInMap(const glm::vec3& point) const {
    for (const engine::Ref<SpecialArea>& ref : SpecialAreas) {
        // Areas whose object is gone are skipped. The replacement is returned without being tested
        // against the other areas.
        if (const SpecialArea* area = ref.get(); area && area->IsPointInArea(point)) {
            return area->GetConvertedPoint();
        }
    }
    return point;
}
