#pragma once

#include <cstddef>
#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <memory>

#include "engine/core/Component.h"
#include "engine/physics/Bounds.h"

class btCollisionObject;
class btCollisionShape;

namespace engine {

class PhysicsWorld;
struct PhysicsWorldRaw;

// A shape on a scene object that rays, overlap queries, triggers and character movers see.
// It follows its object's position, rotation and lossy scale; a PhysicsWorld picks up moves and
// resizes before each physics step (see PhysicsWorld::SyncColliders).
//
// While enabled on an active object it is in the current PhysicsWorld. The world must exist
// before the collider is enabled: one enabled with no world logs an error (once until a world is
// made) and stays out of every world until it is enabled again.
//
// Set the fields before the collider is enabled (inside an ObjectBatch, or on an inactive object):
// later changes take effect at the next sync, and never for static colliders, which are read once
// when enabled.
class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    // Overlaps fire trigger events instead of blocking movers.
    bool isTrigger = false;
    // 0..31, matched against the layer masks of queries; other values are read as 0.
    int layer = 0;
    // Offset of the shape's centre from the object's origin, in the object's local space.
    glm::vec3 center{0.0f};
    // Level geometry: never moved after it is enabled. Two static colliders never interact.
    bool isStatic = false;

    // The box around the shape at the object's current pose, synced or not.
    Bounds worldBounds() const;

    void OnEnable() override;
    void OnDisable() override;

protected:
    enum class ShapeKind : std::uint8_t { Box, Sphere, Capsule };
    // World-space size: box half extents; sphere radius in x; capsule radius in x, full height in y.
    struct ShapeSize {
        ShapeKind kind;
        glm::vec3 size;
    };
    // The shape for the object's world scale.
    virtual ShapeSize WorldShape(const glm::vec3& scale) const = 0;
    // True when the object's rotation does not tilt the shape.
    virtual bool upright() const { return false; }

    // The world this collider is in while enabled, or nullptr.
    PhysicsWorld* world() const { return _inWorld ? _world : nullptr; }

private:
    friend class PhysicsWorld;
    friend struct PhysicsWorldRaw;

    // What the collision object was last built from.
    struct Synced {
        glm::vec3 center{0.0f}; // world
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 size{-1.0f};
        int layer = 0;
        bool isTrigger = false;
        bool isStatic = false;
    };

    std::unique_ptr<btCollisionObject> _body;
    std::unique_ptr<btCollisionShape> _shape;
    Synced _synced;
    PhysicsWorld* _world = nullptr; // registered with, enabled or not
    std::uint64_t _id;              // creation order
    std::size_t _memberIndex = 0;
    std::size_t _movingIndex = 0;
    int _overlapCount = 0;
    bool _inWorld = false;
};

} // namespace engine
