/*
 * Ties a collider's place in the physics world to its enabling, disabling and destruction, and
 * measures its world box from the live transform.
 */
#include "engine/physics/Collider.h"

#include <btBulletCollisionCommon.h>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
namespace {

std::uint64_t nextColliderId = 0;

} // namespace

Collider::Collider() : _id(++nextColliderId) {}

Collider::~Collider() {
    // Tests _world rather than _inWorld because a disabled collider is still registered.
    if (_world) {
        _world->Forget(*this);
    }
}

void Collider::OnEnable() {
    if (PhysicsWorld* w = PhysicsWorld::Current()) {
        w->Add(*this);
    } else {
        PhysicsWorld::ReportMissing(*this);
    }
}

void Collider::OnDisable() {
    if (_inWorld) {
        _world->Remove(*this);
    }
}

Bounds Collider::worldBounds() const {
    const Transform& t = transform();
    const glm::vec3 scale = t.lossyScale();
    const glm::quat rotation = upright() ? glm::quat(1.0f, 0.0f, 0.0f, 0.0f) : t.rotation();
    const glm::vec3 c = t.position() + rotation * (scale * center);
    const ShapeSize shape = WorldShape(scale);
    glm::vec3 extent{0.0f};
    switch (shape.kind) {
    case ShapeKind::Box: {
        const glm::mat3 basis = glm::mat3_cast(rotation);
        for (int axis = 0; axis < 3; ++axis) {
            // Each turned axis adds its reach along x, y and z: half extents of 1 turned 45
            // degrees about y reach 0.707 + 0.707 = 1.414 along x.
            extent += glm::abs(basis[axis]) * shape.size[axis];
        }
        break;
    }
    case ShapeKind::Sphere:
        extent = glm::vec3(shape.size.x);
        break;
    case ShapeKind::Capsule: {
        const float halfSegment = shape.size.y * 0.5f - shape.size.x;
        // Radius 0.5 and height 2 leave a half segment of 0.5; lying along x, the extent is (1,
        // 0.5, 0.5).
        extent = glm::abs(rotation * glm::vec3(0.0f, halfSegment, 0.0f)) + glm::vec3(shape.size.x);
        break;
    }
    }
    return {c - extent, c + extent};
}

} // namespace engine
