/*
 * Tests points against the box collider found in Awake and supplies the point that replaces them;
 * the collider must be on the object before Awake, which looks it up once.
 */
#include "game/level/SpecialArea.h"

#include "engine/physics/BoxCollider.h"

void SpecialArea::Awake() { _boxCollider = sceneObject().GetComponent<engine::BoxCollider>(); }

bool SpecialArea::IsPointInArea(const glm::vec3& point) const {
    const engine::BoxCollider* box = _boxCollider.get();
    return box && box->worldBounds().Contains(point);
}

glm::vec3 SpecialArea::GetConvertedPoint() const {
    const engine::SceneObject* marker = ReplacePointTransform.get();
    return marker ? marker->transform().position() : transform().position();
}
