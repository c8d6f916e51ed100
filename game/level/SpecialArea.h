#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace engine {
class BoxCollider;
}

// A part of the level where patrol points are not wanted (a sealed room): any point inside its
// box is replaced by a fixed point outside.
class SpecialArea : public engine::Component {
public:
    engine::Ref<engine::SceneObject> ReplacePointTransform;

    void Awake() override;

    // Inside the world-space bounds of the area's box; false without a box.
    bool IsPointInArea(const glm::vec3& point) const;
    // Where a patrol point inside the area goes instead; the area's own position without a marker.
    glm::vec3 GetConvertedPoint() const;

private:
    engine::Ref<engine::BoxCollider> _boxCollider;
};
