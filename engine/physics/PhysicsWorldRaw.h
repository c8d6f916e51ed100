#pragma once

// Engine-internal: the Bullet objects behind the physics classes, for the physics sources,
// benchmarks and tests. Never include this from a public header.
#include <btBulletCollisionCommon.h>

namespace engine {

class Collider;
class PhysicsWorld;

struct PhysicsWorldRaw {
    static btCollisionWorld& World(const PhysicsWorld& world);
    // nullptr until the collider was first enabled in a world.
    static btCollisionObject* Body(const Collider& collider);
    static Collider* ColliderOf(const btCollisionObject& body);

    // Broadphase groups. Query is in every mask so plain Bullet queries see everything.
    static constexpr int Query = 1;
    static constexpr int StaticSolid = 2;
    static constexpr int StaticTrigger = 4;
    static constexpr int MovingSolid = 8;
    static constexpr int MovingTrigger = 16;
    static constexpr int Triggers = StaticTrigger | MovingTrigger;
};

} // namespace engine
