#pragma once

#include <memory>

#include "engine/physics/Collider.h"
#include "engine/physics/CollisionFlags.h"

class btConvexShape;

namespace engine {

// An upright capsule moved by Move: it slides along walls, climbs steps and walkable slopes, and
// never passes through solid colliders. Others see it as a capsule collider (rays hit it,
// triggers fire for it); it is never static. The object's position is the feet; its rotation
// never tilts the capsule. Gravity is the caller's: Move applies only the displacement it is given.
class CharacterMover : public Collider {
public:
    CharacterMover();
    ~CharacterMover() override;

    // End to end, caps included; never less than twice the radius. Both scale like a capsule's.
    float height = 2.0f;
    float radius = 0.5f;
    // Tallest ledge climbed while grounded; also how far Move follows the ground down (stairs, ramps).
    float stepOffset = 0.3f;
    // Steepest walkable slope in degrees; steeper faces act as walls.
    float slopeLimit = 45.0f;
    // Gap kept between the capsule and what it touches; the capsule rests this high above the floor.
    float skinWidth = 0.08f;

    // Moves by a world displacement, stopping at solid colliders (triggers are passed through)
    // and sliding along them; rises at most stepOffset per call when stepping or on slopes. Calls
    // OnMoverHit on every component of this object once per solid collider touched, after the
    // move. Does nothing while disabled; with no PhysicsWorld it moves freely. Sees other colliders
    // where the last sync put them, and does not push itself out of ones it already overlaps.
    // Colliders paired with it by PhysicsWorld::IgnoreCollision neither stop nor carry it.
    CollisionFlags Move(const glm::vec3& displacement);

    void OnEnable() override;

    // Walkable ground was under the capsule at the end of the last Move.
    bool isGrounded() const { return _grounded; }
    // The distance actually moved by the last Move over Time::deltaTime() (zero when that is zero).
    glm::vec3 velocity() const { return _velocity; }
    // Of the last Move.
    CollisionFlags collisionFlags() const { return _flags; }

protected:
    ShapeSize WorldShape(const glm::vec3& scale) const override;
    bool upright() const override { return true; }

private:
    struct Hit;
    struct Pass;

    void PrepareSweepShape(const glm::vec3& scale);
    Hit Sweep(const glm::vec3& from, const glm::vec3& to) const;
    Hit SweepVertical(const glm::vec3& from, float rise) const;
    Hit Cast(const btConvexShape& shape, const glm::vec3& from, const glm::vec3& to) const;
    void Touch(Pass& pass, const Hit& hit) const;
    bool IsGround(const Pass& pass, const Hit& hit) const;
    // Up by at most height; returns how far it went.
    float Lift(Pass& pass, float height) const;
    // Sideways with slides; true when blocked by something low enough to step onto.
    bool Slide(Pass& pass, glm::vec3 displacement) const;
    // Down by request, looking `extra` further for ground (and going there when snapping).
    void Descend(Pass& pass, float request, float extra, bool snap) const;

    std::unique_ptr<btConvexShape> _sweepShape; // the capsule grown by the skin
    std::unique_ptr<btConvexShape> _endShape;   // the sphere at either end of it
    glm::vec3 _sweepSize{-1.0f};                // radius, height and skin it was built for
    float _sweepRadius = 0.0f;
    float _halfSegment = 0.0f;
    float _cosLimit = 0.0f; // of the slope limit, for the Move under way
    float _topLimit = 0.0f; // highest ground the Move under way may stand on
    glm::vec3 _velocity{0.0f};
    CollisionFlags _flags = CollisionFlags::None;
    bool _grounded = false;
};

} // namespace engine
