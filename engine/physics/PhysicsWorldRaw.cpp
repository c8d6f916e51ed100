/*
 * Hands out the Bullet objects that the physics classes hold, without passing on ownership:
 * callers must not delete them.
 */
#include "engine/physics/PhysicsWorldRaw.h"

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

btCollisionWorld& PhysicsWorldRaw::World(const PhysicsWorld& world) {
    return *world._world;
}

btCollisionObject* PhysicsWorldRaw::Body(const Collider& collider) {
    return collider._body.get();
}

// The cast is valid only for a body whose user pointer was set to a Collider.
Collider* PhysicsWorldRaw::ColliderOf(const btCollisionObject& body) {
    return static_cast<Collider*>(body.getUserPointer());
}

} // namespace engine
