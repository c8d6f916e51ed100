#pragma once

#include <array>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RaycastHit.h"

class btCollisionWorld;
class btCollisionShape;
class btCollisionDispatcher;
class btDefaultCollisionConfiguration;
class btBroadphaseInterface;
struct btOverlapFilterCallback;

namespace engine {

class Collider;
class LayeredBroadphase;
struct PhysicsWorldRaw;

// The colliders of the running game, their queries and their trigger events.
//
//   PhysicsWorld physics;       // before any collider is enabled
//   engine.AddSystem(physics);
//
// One world is current at a time: the newest one made. Make it before enabling colliders: one
// enabled while no world exists logs an error (once until a world is made) and stays out until it
// is enabled again. Destroying the world takes every collider out, without events, and removes it
// from the current engine's systems.
//
// Each physics step syncs moved colliders, then finds overlaps between pairs where at least one
// collider is a trigger and at least one is not static (colliders on the same object never pair),
// and sends OnTriggerEnter when an overlap begins, OnTriggerStay on every step while it lasts and
// OnTriggerExit when it ends, or when either collider is disabled or destroyed. Each event goes to
// every component not being destroyed (disabled ones too) on both objects, each getting the other
// collider: the trigger's object first (the older collider's when both are triggers). Order within
// a step: exits, then enters and stays, pair by pair in the creation order of their colliders.
// Hooks may enable, disable, create or destroy colliders; an exit caused that way follows the
// event being delivered.
class PhysicsWorld : public FrameSystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The newest live world, or nullptr.
    static PhysicsWorld* Current() { return _current; }

    void PhysicsStep(float step) override;

    // Brings the collision shapes of moved or resized colliders up to date; each step does it first.
    // Static colliders are not looked at.
    void SyncColliders();

    // Every collider the ray crosses within maxDistance (at most 10,000), once each at its nearest
    // point, nearest first; colliders are where the last sync put them. A zero direction or a
    // distance <= 0 finds nothing. A ray does not find the collider it starts in.
    std::vector<RaycastHit> RaycastAll(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                       std::uint32_t layerMask = 0xFFFFFFFF, bool hitTriggers = true) const;
    // Hands `visit` the colliders the same ray crosses, in no particular order, until it returns false
    // (the rest of the ray is then not tested). Returns how many it was given. For questions such as
    // "is anything of a kind in the way", which need neither all hits nor their order.
    std::size_t RaycastEach(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                            const std::function<bool(const RaycastHit&)>& visit,
                            std::uint32_t layerMask = 0xFFFFFFFF, bool hitTriggers = true) const;
    // The nearest of those.
    std::optional<RaycastHit> Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                      std::uint32_t layerMask = 0xFFFFFFFF, bool hitTriggers = true) const;
    // The colliders touching or inside the sphere, in creation order. A negative radius finds nothing.
    std::vector<Collider*> OverlapSphere(glm::vec3 center, float radius, std::uint32_t layerMask = 0xFFFFFFFF,
                                         bool hitTriggers = true) const;
    // The same for a box turned by `rotation`. A negative half extent finds nothing.
    std::vector<Collider*> OverlapBox(glm::vec3 center, glm::vec3 halfExtents, glm::quat rotation,
                                      std::uint32_t layerMask = 0xFFFFFFFF, bool hitTriggers = true) const;

    // Whether character movers go through the other collider of the pair (both ways), as a door lets
    // the one who shut it finish going through. Rays, overlap queries and trigger events are not
    // affected. A pair is forgotten when either collider is destroyed.
    void IgnoreCollision(const Collider& a, const Collider& b, bool ignore = true);
    bool IgnoresCollision(const Collider& a, const Collider& b) const;

    // Colliders in the world now.
    std::size_t colliderCount() const;

    // Whether colliders on these two layers pair for trigger events (both ways; every pair does by
    // default). Queries are not affected: they have their own layer masks. Pairs already found keep
    // going until they end; set the matrix before the colliders are enabled.
    void SetLayerCollision(int layerA, int layerB, bool collide);
    bool LayersCollide(int layerA, int layerB) const;

private:
    friend class Collider;
    friend class CharacterMover;
    friend struct PhysicsWorldRaw;

    struct Overlap {
        Collider* a; // the older collider
        Collider* b;
        std::uint64_t idA;
        std::uint64_t idB;
        bool entered;
        bool dead; // its exit is already sent or due
    };
    struct Exit {
        Collider* a;
        Collider* b;
    };
    enum class Event { Enter, Stay, Exit };

    static void ReportMissing(const Collider& c);
    void Register(Collider& c);
    void Forget(Collider& c);
    void Add(Collider& c);
    void Remove(Collider& c);
    void Insert(Collider& c);
    void TakeOut(Collider& c);
    void Sync(Collider& c);
    static std::unique_ptr<btCollisionShape> MakeShape(const Collider::ShapeSize& shape);
    void FindOverlaps();
    void Refilter();
    void Deliver();
    void DropOverlaps(Collider& c, bool sendExits);
    void FlushExits();
    void EndDelivery();
    bool Send(Event event, Collider& a, Collider& b);
    bool SendTo(Event event, Collider& self, Collider& other);
    bool Freed(const Collider* c) const;

    static inline PhysicsWorld* _current = nullptr;
    static inline bool _missingReported = false;

    std::array<std::uint32_t, 32> _layerMatrix = [] {
        std::array<std::uint32_t, 32> all{};
        all.fill(0xFFFFFFFFu);
        return all;
    }();
    std::unique_ptr<btDefaultCollisionConfiguration> _config;
    std::unique_ptr<btCollisionDispatcher> _dispatcher;
    std::unique_ptr<btOverlapFilterCallback> _filter;
    bool _refilter = false; // the layer matrix changed since the last step
    std::unique_ptr<LayeredBroadphase> _broadphase;
    std::unique_ptr<btCollisionWorld> _world;

    std::vector<Collider*> _members; // registered with this world, enabled or not
    std::vector<Collider*> _moving;  // in the world and not static
    std::vector<Overlap> _overlaps;  // sorted by the ids of (a, b)
    std::vector<Overlap> _found;
    std::vector<Overlap> _ended;
    std::vector<Exit> _exits;            // due, from colliders taken out while delivering
    std::vector<const Collider*> _freed; // destroyed while delivering
    // Ignored pairs by collider id, the smaller first; few at a time, so a plain list.
    std::vector<std::pair<std::uint64_t, std::uint64_t>> _ignored;
    std::size_t _inWorld = 0;
    int _delivering = 0;
};

} // namespace engine
