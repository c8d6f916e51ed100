// Colliders in a Bullet collision world (no dynamics: nothing here is simulated, only queried).
//
// Trigger pairs come from the broadphase, filtered by groups so that pairs that can never fire
// (no trigger, or both static) are never made; the narrowphase then runs only on those. The
// overlaps of a step are the contact manifolds with a touching point, sorted by collider ids and
// merged against the previous step's list to find enters, stays and exits.
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <array>
#include <functional>
#include <btBulletCollisionCommon.h>
#include <cmath>
#include <exception>
#include <glm/common.hpp>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayeredBroadphase.h"
#include "engine/physics/PhysicsWorldRaw.h"

namespace engine {
namespace {

using Raw = PhysicsWorldRaw;

// Caps each ray, so an infinite maxDistance still gives a finite end point to build the segment
// from.
constexpr float kMaxRayDistance = 10000.0f;
// Largest collision margin a box gets; MakeShape and OverlapBox lower it for boxes thinner than
// this.
constexpr float kBoxMargin = 0.04f;

btVector3 Bt(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}
glm::vec3 Glm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}

// Sorts a collider into one of four broadphase groups. MaskOf decides from the group alone which
// pairs can be made, so a change of either flag means taking the body out and inserting it again,
// as Sync does.
int GroupOf(bool isStatic, bool isTrigger) {
    if (isStatic) {
        return isTrigger ? Raw::StaticTrigger : Raw::StaticSolid;
    }
    return isTrigger ? Raw::MovingTrigger : Raw::MovingSolid;
}

// Pairs need a trigger and a moving collider.
int MaskOf(int group) {
    // Both sides must accept each other, so the masks mirror one another: a static solid lists
    // MovingTrigger and MovingTrigger lists StaticSolid. Leaving one side out would silently stop
    // that kind of pair. Every group also accepts Query, the group the casts and overlap tests
    // use.
    switch (group) {
    case Raw::StaticSolid:
        return Raw::Query | Raw::MovingTrigger;
    case Raw::StaticTrigger:
        return Raw::Query | Raw::MovingSolid | Raw::MovingTrigger;
    case Raw::MovingSolid:
        return Raw::Query | Raw::StaticTrigger | Raw::MovingTrigger;
    default:
        return Raw::Query | Raw::StaticSolid | Raw::StaticTrigger | Raw::MovingSolid | Raw::MovingTrigger;
    }
}

// Maps a layer outside 0 to 31 to layer 0, so 40 and -1 both become 0. The result is used as an
// index into the matrix and as a shift count on 32-bit masks, and neither allows other values.
int ValidLayer(int layer) {
    return layer >= 0 && layer < 32 ? layer : 0;
}

// Reads the back pointer that Add stores on the body; it is null for a body on which none was set.
Collider* ColliderOf(const btCollisionObject* body) {
    return static_cast<Collider*>(body->getUserPointer());
}

// Group and mask, the layer matrix, and never two colliders of one object.
class PairFilter : public btOverlapFilterCallback {
public:
    // Keeps a reference to the world's own matrix, so a change made by SetLayerCollision counts
    // for the next pair offered without telling the filter.
    explicit PairFilter(const std::array<std::uint32_t, 32>& layers) : _layers(layers) {}

    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        // The test runs in both directions: either side's mask can refuse the pair.
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
            !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask)) {
            return false;
        }
        const auto* bodyA = static_cast<const btCollisionObject*>(p0->m_clientObject);
        const auto* bodyB = static_cast<const btCollisionObject*>(p1->m_clientObject);
        const Collider* a = ColliderOf(bodyA);
        const Collider* b = ColliderOf(bodyB);
        // A body without a Collider is judged by group and mask alone; its user index need not be
        // a layer, so it must not reach the matrix lookup below.
        if (!a || !b) {
            return true;
        }
        const auto layerA = static_cast<std::size_t>(bodyA->getUserIndex());
        const auto layerB = static_cast<std::size_t>(bodyB->getUserIndex());
        // One direction is enough because SetLayerCollision writes both bits of a pair, which
        // keeps the matrix symmetric.
        if (!(_layers[layerA] & (1u << layerB))) {
            return false;
        }
        return &a->sceneObject() != &b->sceneObject();
    }

private:
    const std::array<std::uint32_t, 32>& _layers;
};

// Shared filter of the queries. A layer mask with every bit set skips the look at the body;
// otherwise bit n of the mask admits layer n, so a mask of 0x9 admits layers 0 and 3.
bool Passes(const btBroadphaseProxy* proxy, std::uint32_t layerMask, bool hitTriggers) {
    if (!hitTriggers && (proxy->m_collisionFilterGroup & Raw::Triggers)) {
        return false;
    }
    if (layerMask != 0xFFFFFFFFu) {
        const auto* body = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        // The shift needs a user index from 0 to 31, which holds because Sync stores a checked
        // layer on the body before Insert adds it.
        if (!(layerMask & (1u << body->getUserIndex()))) {
            return false;
        }
    }
    return true;
}

// Where a ray from `from` along unit `dir` enters a capsule (a sphere when halfHeight is 0) with
// its axis from a to b; false when it starts inside or misses.
bool EnterCapsule(const btVector3& from, const btVector3& dir, const btVector3& a, const btVector3& b, btScalar radius,
                  btScalar& t, btVector3& normal) {
    const btVector3 ba = b - a;
    const btVector3 oa = from - a;
    const btScalar baba = ba.dot(ba);
    // Started inside: the caps' spheres below would still report a way out as an entry.
    const btScalar onAxis = baba > 0.0f ? btClamped(oa.dot(ba) / baba, btScalar(0), btScalar(1)) : btScalar(0);
    // Measures from the nearest point of the axis segment. A start exactly on the surface is not
    // less than the radius and goes on to the entry tests.
    if ((oa - ba * onAxis).length2() < radius * radius) {
        return false;
    }
    const btScalar bard = ba.dot(dir);
    const btScalar baoa = ba.dot(oa);
    const btScalar rr = radius * radius;
    t = -1.0f;
    // Quadratic against the endless cylinder, scaled by baba to save divisions. For an axis from
    // (0,-1,0) to (0,1,0), radius 0.5 and a ray from (-5,0,0) along +x: baba is 4, k is 4, half is
    // -20, c is 99 and h is 4, so side is (20 - 2) / 4 = 4.5, which lands on x = -0.5.
    const btScalar k = baba - bard * bard;
    // A ray along the axis has a k near zero and would divide by it, and a sphere has baba 0; both
    // go straight to the caps.
    if (k > 1e-8f * baba) {
        const btScalar half = baba * dir.dot(oa) - baoa * bard;
        const btScalar c = baba * oa.dot(oa) - baoa * baoa - rr * baba;
        const btScalar h = half * half - k * c;
        // The whole capsule lies within the endless cylinder, so missing the cylinder rules out
        // the caps as well.
        if (h < 0.0f) {
            return false;
        }
        const btScalar side = (-half - std::sqrt(h)) / k;
        // Position along the axis, scaled by baba: between 0 and baba the hit is on the straight
        // side. Beyond that the cylinder does not really exist there and t stays negative, which
        // sends the ray on to the caps.
        const btScalar y = baoa + side * bard;
        if (y > 0.0f && y < baba) {
            t = side;
        }
    }
    if (t < 0.0f) {
        // The end caps: the nearer entry of the two spheres.
        for (const btVector3* cap : {&a, &b}) {
            const btVector3 oc = from - *cap;
            const btScalar half = dir.dot(oc);
            // A sphere of radius 1 at the origin and a ray from (-3,0,0) along +x give half -3 and
            // h 9 - (9 - 1) = 1, so the entry is at 3 - 1 = 2. A negative h means this cap is
            // missed.
            const btScalar h = half * half - (oc.dot(oc) - rr);
            const btScalar enter = h >= 0.0f ? -half - std::sqrt(h) : -1.0f;
            if (enter >= 0.0f && (t < 0.0f || enter < t)) {
                t = enter;
            }
        }
    }
    if (t < 0.0f) {
        return false;
    }
    const btVector3 p = from + dir * t;
    // The normal points from the nearest point of the axis segment to the hit; clamping makes that
    // point a cap's centre on the round ends.
    const btScalar along = baba > 0.0f ? btClamped((p - a).dot(ba) / baba, btScalar(0), btScalar(1)) : btScalar(0);
    normal = (p - (a + ba * along)).normalized();
    return true;
}

// Bullet's ray cast stops within about 5 mm of round surfaces; spheres and capsules are
// solved exactly instead, where the exact ray agrees.
void RefineRoundHit(const btCollisionObject& body, const btVector3& from, const btVector3& to, float length,
                    btScalar& fraction, btVector3& normal) {
    // Builds the axis segment EnterCapsule expects. A sphere is a segment of no length; a capsule
    // runs along its local y axis, half its straight part to either side of the origin. Other
    // shapes keep the fraction and normal they came with.
    const btCollisionShape* shape = body.getCollisionShape();
    const btTransform& pose = body.getWorldTransform();
    btVector3 a = pose.getOrigin();
    btVector3 b = a;
    btScalar radius;
    if (shape->getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
        radius = static_cast<const btSphereShape*>(shape)->getRadius();
    } else if (shape->getShapeType() == CAPSULE_SHAPE_PROXYTYPE) {
        const auto* capsule = static_cast<const btCapsuleShape*>(shape);
        radius = capsule->getRadius();
        const btVector3 axis = pose.getBasis().getColumn(1) * capsule->getHalfHeight();
        a -= axis;
        b += axis;
    } else {
        return;
    }
    btScalar t;
    btVector3 n;
    // When the exact ray misses or enters past the end, Bullet's answer is left as it was, so a
    // reported hit is refined but never taken back.
    if (EnterCapsule(from, (to - from) / length, a, b, radius, t, n) && t <= length) {
        fraction = t / length;
        normal = n;
    }
}

// Where a ray from `from` along unit `dir` enters a box (half extents, pose); false when it starts
// inside or misses within `length`. Exact, and far cheaper than the general convex cast.
bool EnterBox(const btVector3& from, const btVector3& dir, btScalar length, const btTransform& pose,
              const btVector3& half, btScalar& t, btVector3& normal) {
    const btMatrix3x3& basis = pose.getBasis();
    // A vector times a rotation matrix in Bullet multiplies by the transpose, here the inverse
    // rotation. In the box's own frame each pair of faces is a slab on one axis.
    const btVector3 o = (from - pose.getOrigin()) * basis; // into the box's frame
    const btVector3 d = dir * basis;
    btScalar enter = -BT_LARGE_FLOAT, leave = BT_LARGE_FLOAT;
    int axis = -1;
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to this slab never crosses its faces: it misses if it starts outside, and
        // otherwise the slab sets no limit. Skipping it also avoids dividing by almost zero.
        if (std::abs(d[i]) < 1e-9f) {
            if (o[i] < -half[i] || o[i] > half[i]) {
                return false;
            }
            continue;
        }
        // For half extent 1 and a ray from -3 going +1 on this axis, t0 is (-1 + 3) / 1 = 2 and t1
        // is 4. Going the other way the two come out reversed, hence the swap.
        btScalar t0 = (-half[i] - o[i]) / d[i];
        btScalar t1 = (half[i] - o[i]) / d[i];
        if (t0 > t1) {
            std::swap(t0, t1);
        }
        // The ray is inside the box only once it is inside every slab, so the latest entry counts,
        // and its axis names the face that was hit.
        if (t0 > enter) {
            enter = t0;
            axis = i;
        }
        leave = std::min(leave, t1);
        // One slab is left before another is entered, so the ray passes the box by.
        if (enter > leave) {
            return false;
        }
    }
    // A negative entry means the ray started inside or the box lies behind it; no axis at all
    // means the direction was zero in every component.
    if (axis < 0 || enter < 0.0f || enter > length) {
        return false;
    }
    t = enter;
    btVector3 local(0, 0, 0);
    // The face that was entered looks back against the ray, so the sign is opposite to the
    // direction on that axis.
    local[axis] = d[axis] > 0 ? -1.0f : 1.0f;
    normal = basis * local;
    return true;
}

// Walks the broadphase along a ray and hands each collider it crosses, with where, to `visit`
// until that returns false. Boxes, spheres and capsules are solved exactly here (a ray misses the
// one it starts in, as Bullet's cast does); any other shape goes through Bullet's cast.
// The nodes a tree walk has still to visit: on the stack itself unless the tree is unusually deep.
class NodeStack {
public:
    bool empty() const { return _size == 0; }
    void push_back(const btDbvtNode* node) {
        // Each inner node takes one entry off and puts two on, so the stack grows by at most one
        // per level and 64 entries cover a depth of 63. The entry after that goes to the vector,
        // which allocates only then.
        if (_size < _near.size()) {
            _near[_size] = node;
        } else {
            _far.push_back(node);
        }
        ++_size;
    }
    const btDbvtNode* pop_back() {
        // Requires a stack that is not empty, since the size is unsigned. It is lowered first
        // because it then equals the index of the top entry: at 65 entries it becomes 64, which is
        // past the array, so the entry comes from the vector.
        --_size;
        if (_size < _near.size()) {
            return _near[_size];
        }
        const btDbvtNode* node = _far.back();
        _far.pop_back();
        return node;
    }

private:
    // Left uninitialised on purpose of cost: only slots below the size are read, and those have
    // been written by push_back.
    std::array<const btDbvtNode*, 64> _near;
    std::vector<const btDbvtNode*> _far;
    std::size_t _size = 0;
};

// `Visit` is called as bool(const btCollisionObject&, btScalar fraction, const btVector3& normal).
template <typename Visit> class RayVisitor : public btBroadphaseRayCallback {
public:
    // Needs a length above zero that equals the distance between from and to, because the
    // direction is made unit length by dividing by it. RaycastEach checks its input before it
    // builds one.
    RayVisitor(const btVector3& from, const btVector3& to, float length, std::uint32_t layerMask, bool hitTriggers,
               const Visit& visit)
        : _from(from), _to(to), _dir((to - from) / length), _length(length), _layerMask(layerMask),
          _hitTriggers(hitTriggers), _visit(visit) {
        const btVector3 delta = to - from;
        for (int i = 0; i < 3; ++i) {
            // A component that does not move gets a huge inverse in place of a division by zero,
            // as Bullet's box test expects.
            m_rayDirectionInverse[i] = delta[i] == 0.0f ? BT_LARGE_FLOAT : 1.0f / delta[i];
        }
        // The signs tell the box test which of a node's two bounds the ray meets first on each
        // axis.
        m_signs[0] = m_rayDirectionInverse[0] < 0.0f;
        m_signs[1] = m_rayDirectionInverse[1] < 0.0f;
        m_signs[2] = m_rayDirectionInverse[2] < 0.0f;
        // The inverse is of the whole segment, so the tree walk's parameter runs from 0 at `from` to
        // 1 at `to`: nodes past the end are not walked, and a ray under a metre still reaches its end.
        m_lambda_max = 1.0f;
    }

    bool process(const btBroadphaseProxy* proxy) override {
        // A collider that is filtered out must not end the walk, so the answer here is whether the
        // walk may go on, not whether there was a hit. The same holds for the misses below.
        if (_done || !(proxy->m_collisionFilterGroup & (Raw::Triggers | Raw::StaticSolid | Raw::MovingSolid)) ||
            !Passes(proxy, _layerMask, _hitTriggers)) {
            return !_done;
        }
        const auto& body = *static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const btCollisionShape* shape = body.getCollisionShape();
        btScalar fraction = 0;
        btVector3 normal;
        if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
            btScalar t;
            // The margin of a Bullet box lies within its size, so the extents with margin are the
            // full box; those without it would put hits too deep.
            const btVector3 half = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
            if (!EnterBox(_from, _dir, _length, body.getWorldTransform(), half, t, normal)) {
                return true;
            }
            fraction = t / _length;
        } else if (shape->getShapeType() == SPHERE_SHAPE_PROXYTYPE || shape->getShapeType() == CAPSULE_SHAPE_PROXYTYPE) {
            const btTransform& pose = body.getWorldTransform();
            btVector3 a = pose.getOrigin();
            btVector3 b = a;
            btScalar radius = 0;
            if (shape->getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
                radius = static_cast<const btSphereShape*>(shape)->getRadius();
            } else {
                const auto* capsule = static_cast<const btCapsuleShape*>(shape);
                radius = capsule->getRadius();
                const btVector3 axis = pose.getBasis().getColumn(1) * capsule->getHalfHeight();
                a -= axis;
                b += axis;
            }
            btScalar t;
            if (!EnterCapsule(_from, _dir, a, b, radius, t, normal) || t > _length) {
                return true;
            }
            fraction = t / _length;
        } else {
            btCollisionWorld::ClosestRayResultCallback single(_from, _to);
            single.m_collisionFilterGroup = Raw::Query;
            btTransform fromPose(btMatrix3x3::getIdentity(), _from);
            btTransform toPose(btMatrix3x3::getIdentity(), _to);
            btCollisionWorld::rayTestSingle(fromPose, toPose, const_cast<btCollisionObject*>(&body), shape,
                                            body.getWorldTransform(), single);
            if (!single.hasHit()) {
                return true;
            }
            fraction = single.m_closestHitFraction;
            normal = single.m_hitNormalWorld;
            RefineRoundHit(body, _from, _to, _length, fraction, normal);
        }
        // The flag outlives this call, so once the visitor has refused more hits no later leaf or
        // tree can reach it again.
        if (!_visit(body, fraction, normal)) {
            _done = true;
        }
        return !_done;
    }

    bool done() const { return _done; }

    // Walks the broadphase's trees along the ray and stops once the visitor is done: Bullet's walk
    // goes on to the end, however early the answer came. Trees of layers the ray does not ask for,
    // and trigger trees when it passes through triggers, are not walked at all.
    void Walk(const LayeredBroadphase& broadphase) {
        // One stack serves all trees. A finished walk leaves it empty; an early stop may leave
        // nodes behind, but then the visitor is done and the remaining trees return before
        // touching it.
        NodeStack stack;
        broadphase.ForEachTree([&](const btDbvt& tree, int layer, int group) {
            if (_done || !(group & (Raw::Triggers | Raw::StaticSolid | Raw::MovingSolid)) ||
                (!_hitTriggers && (group & Raw::Triggers)) || !(_layerMask & (1u << layer))) {
                return;
            }
            stack.push_back(tree.m_root);
            while (!stack.empty()) {
                const btDbvtNode* node = stack.pop_back();
                const btVector3 bounds[2] = {node->volume.Mins(), node->volume.Maxs()};
                btScalar enter = 1.0f;
                // The box test works in fractions of the segment, from 0 to m_lambda_max, so a
                // subtree that begins past the end of the ray is dropped here with everything
                // below it.
                if (!btRayAabb2(_from, m_rayDirectionInverse, m_signs, bounds, enter, 0.0f, m_lambda_max)) {
                    continue;
                }
                if (node->isinternal()) {
                    stack.push_back(node->childs[0]);
                    stack.push_back(node->childs[1]);
                } else if (!process(static_cast<const btBroadphaseProxy*>(node->data))) {
                    return;
                }
            }
        });
    }

private:
    btVector3 _from;
    btVector3 _to;
    btVector3 _dir;
    float _length;
    std::uint32_t _layerMask;
    bool _hitTriggers;
    // Held by reference: the callable must live as long as the visitor, so pass a named one and
    // not a temporary.
    const Visit& _visit;
    bool _done = false;
};

class NearestHit : public btCollisionWorld::RayResultCallback {
public:
    NearestHit(std::uint32_t layerMask, bool hitTriggers) : _layerMask(layerMask), _hitTriggers(hitTriggers) {
        // Gives the ray the group that every mask from MaskOf accepts; the base class check in
        // needsCollision would otherwise turn colliders away.
        m_collisionFilterGroup = Raw::Query;
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return RayResultCallback::needsCollision(proxy) && Passes(proxy, _layerMask, _hitTriggers);
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        // Storing and returning the fraction shortens the ray for the tests that follow, so
        // farther hits are no longer reported and the last one stored is the nearest.
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        // Bullet reports some normals in the frame of the body that was hit; those are rotated
        // into the world so callers see one convention.
        normal = normalInWorldSpace ? r.m_hitNormalLocal
                                    : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return r.m_hitFraction;
    }

    btVector3 normal;

private:
    std::uint32_t _layerMask;
    bool _hitTriggers;
};

class OverlapCollector : public btCollisionWorld::ContactResultCallback {
public:
    OverlapCollector(std::vector<Collider*>& out, const btCollisionObject& probe, std::uint32_t layerMask,
                     bool hitTriggers)
        : _out(out), _probe(probe), _layerMask(layerMask), _hitTriggers(hitTriggers) {
        m_collisionFilterGroup = Raw::Query;
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return ContactResultCallback::needsCollision(proxy) && Passes(proxy, _layerMask, _hitTriggers);
    }

    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        // Contact points can be reported while the shapes are still slightly apart; only a
        // distance of zero or less is an overlap.
        if (cp.getDistance() > 0.0f) {
            return 0.0f;
        }
        // The probe may be either of the two bodies, so the collider is whichever one is not the
        // probe.
        const btCollisionObject* other =
            w0->getCollisionObject() == &_probe ? w1->getCollisionObject() : w0->getCollisionObject();
        Collider* c = ColliderOf(other);
        // Drops repeats that arrive one after another, as several contact points of one collider
        // do. Repeats further apart remain, and the overlap queries remove them after sorting.
        if (_out.empty() || _out.back() != c) {
            _out.push_back(c);
        }
        return 0.0f;
    }

private:
    std::vector<Collider*>& _out;
    const btCollisionObject& _probe;
    std::uint32_t _layerMask;
    bool _hitTriggers;
};

// Orders by idA and then by idB, so (2,9) comes before (3,4). The merge in FindOverlaps relies on
// both lists having this same order.
template <typename O> bool Less(const O& x, const O& y) {
    return x.idA != y.idA ? x.idA < y.idA : x.idB < y.idB;
}

} // namespace

// ---- lifetime ----

PhysicsWorld::PhysicsWorld()
    : _config(std::make_unique<btDefaultCollisionConfiguration>()),
      _dispatcher(std::make_unique<btCollisionDispatcher>(_config.get())),
      _filter(std::make_unique<PairFilter>(_layerMatrix)),
      // A moved collider looks for new pairs only when it leaves its fattened box, which is
      // stretched along its motion so that a walking collider keeps it for several steps, and only
      // among the layers it may pair with; everything is searched again only after the layer matrix
      // changes. Stale pairs cost only a narrowphase test that finds no touching point.
      _broadphase(std::make_unique<LayeredBroadphase>(_layerMatrix, 2.0f)) {
    // The filter is set before any collider can be added, because a pair is filtered when it is
    // offered to the cache and not looked at again until Refilter.
    _broadphase->getOverlappingPairCache()->setOverlapFilterCallback(_filter.get());
    _world = std::make_unique<btCollisionWorld>(_dispatcher.get(), _broadphase.get(), _config.get());
    if (_current) {
        Log::Warning("A second PhysicsWorld was made; the newest one is current");
    }
    _current = this;
    // A new world lets ReportMissing speak again; between two worlds it logs only the first
    // collider.
    _missingReported = false;
}

PhysicsWorld::~PhysicsWorld() {
    // Members may outlive the world, so each body is removed while the Bullet world still exists
    // and each back pointer is cleared. No exit events are sent on this path.
    for (Collider* c : _members) {
        if (c->_inWorld) {
            _world->removeCollisionObject(c->_body.get());
            c->_inWorld = false;
        }
        c->_world = nullptr;
        c->_overlapCount = 0;
    }
    // The engine may already be gone when the world is destroyed, so it is asked for first.
    if (Engine::HasCurrent()) {
        Engine::Current().RemoveSystem(*this);
    }
    // A newer world may have become current in the meantime and must stay so.
    if (_current == this) {
        _current = nullptr;
    }
}

void PhysicsWorld::ReportMissing(const Collider& c) {
    if (!_missingReported) {
        _missingReported = true;
        Log::Error(c.DisplayName() + " was enabled with no PhysicsWorld; it stays out until enabled again");
    }
}

std::size_t PhysicsWorld::colliderCount() const {
    // Counts the colliders Insert has put in and TakeOut has not removed; a disabled collider
    // remains a member but is not counted.
    return _inWorld;
}

// ---- membership ----

void PhysicsWorld::Register(Collider& c) {
    c._world = this;
    // The index is stored before the push, when the size equals the slot the collider is about to
    // get. Forget uses it to remove the member without a search.
    c._memberIndex = _members.size();
    _members.push_back(&c);
}

void PhysicsWorld::Forget(Collider& c) {
    // Ignored pairs are kept by id, so those naming this collider are dropped along with it.
    std::erase_if(_ignored, [&](const auto& pair) { return pair.first == c._id || pair.second == c._id; });
    if (c._inWorld) {
        // Freed without OnDisable: no events can name it any more.
        TakeOut(c);
        DropOverlaps(c, false);
    }
    Collider* last = _members.back();
    // The last member takes the freed slot: with five members, forgetting index 1 moves the one at
    // index 4 there and gives it index 1. If the collider is itself the last, it is written onto
    // itself and then popped.
    _members[c._memberIndex] = last;
    last->_memberIndex = c._memberIndex;
    _members.pop_back();
    c._world = nullptr;
    // Lists being delivered may still hold this pointer. Noting the address lets Freed recognise
    // it without reading the object.
    if (_delivering > 0) {
        _freed.push_back(&c);
    }
}

void PhysicsWorld::Add(Collider& c) {
    if (c._world != this) {
        if (c._world) {
            // A collider belongs to one world at a time, so it leaves the old one, with its body,
            // before it joins here.
            c._world->Forget(c);
        }
        Register(c);
    }
    if (c._inWorld) {
        return;
    }
    if (!c._body) {
        c._body = std::make_unique<btCollisionObject>();
        // The body is made once and kept while the collider is disabled. The back pointer must be
        // set before Insert, because the pair filter reads it.
        c._body->setUserPointer(&c);
    }
    // Sync goes first: it gives the body its shape, pose and layer, and Insert needs them for the
    // box, the tree and the group. As the collider is not in the world yet, Sync does not insert
    // it by itself.
    Sync(c);
    Insert(c);
}

void PhysicsWorld::Remove(Collider& c) {
    if (!c._inWorld) {
        return;
    }
    // Taken out before the exits are sent, so a hook that runs during them already finds the
    // collider out of the world.
    TakeOut(c);
    DropOverlaps(c, true);
}

void PhysicsWorld::Insert(Collider& c) {
    // Group and list membership come from the synced flags, not from the public ones, which can
    // change at any moment. TakeOut reads the same copy and so undoes exactly what was done here.
    const int group = GroupOf(c._synced.isStatic, c._synced.isTrigger);
    int flags = c._synced.isStatic ? btCollisionObject::CF_STATIC_OBJECT : btCollisionObject::CF_KINEMATIC_OBJECT;
    if (c._synced.isTrigger) {
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    }
    c._body->setCollisionFlags(flags);
    _world->addCollisionObject(c._body.get(), group, MaskOf(group));
    c._inWorld = true;
    ++_inWorld;
    // Only moving colliders are listed for SyncColliders to poll each step; static ones cost
    // nothing there.
    if (!c._synced.isStatic) {
        c._movingIndex = _moving.size();
        _moving.push_back(&c);
    }
}

void PhysicsWorld::TakeOut(Collider& c) {
    _world->removeCollisionObject(c._body.get());
    c._inWorld = false;
    --_inWorld;
    // Must run while the synced flag still says what Insert saw. Were it overwritten first, a
    // collider turned static would stay in the moving list.
    if (!c._synced.isStatic) {
        Collider* last = _moving.back();
        _moving[c._movingIndex] = last;
        last->_movingIndex = c._movingIndex;
        _moving.pop_back();
    }
}

// ---- sync ----

std::unique_ptr<btCollisionShape> PhysicsWorld::MakeShape(const Collider::ShapeSize& shape) {
    const glm::vec3& size = shape.size;
    switch (shape.kind) {
    case Collider::ShapeKind::Box: {
        auto box = std::make_unique<btBoxShape>(Bt(size));
        // The margin is inside the box; thinner boxes get a thinner one.
        box->setMargin(std::min(kBoxMargin, std::min({size.x, size.y, size.z})));
        return box;
    }
    case Collider::ShapeKind::Sphere:
        return std::make_unique<btSphereShape>(size.x);
    case Collider::ShapeKind::Capsule:
        // Bullet wants the length of the straight part, without the caps: radius 0.5 and height
        // 1.8 give 0.8. A height below the diameter gives 0, which is a sphere.
        return std::make_unique<btCapsuleShape>(size.x, std::max(0.0f, size.y - 2.0f * size.x));
    }
    return nullptr;
}

void PhysicsWorld::SyncColliders() {
    for (std::size_t i = 0; i < _moving.size();) {
        Collider* c = _moving[i];
        Sync(*c);
        // A new layer also moves the collider, to the end of the list: from A, B, C a change to A
        // leaves C, B, A, and the index stays to handle C. A comes up a second time at the end,
        // where Sync finds nothing new, so the loop finishes.
        if (i < _moving.size() && _moving[i] == c) {
            ++i; // else it turned static and another took its place
        }
    }
}

// Compares the collider with the copy of what was last applied and passes on only the differences.
// A collider at rest costs the comparison and leaves its pairs and its box alone.
void PhysicsWorld::Sync(Collider& c) {
    const Transform& t = c.transform();
    const glm::vec3 scale = t.lossyScale();
    const glm::quat rotation = c.upright() ? glm::quat(1.0f, 0.0f, 0.0f, 0.0f) : t.rotation();
    // The offset is scaled, then rotated, then moved: at position (1,0,0) with scale 2 and no
    // rotation, a centre of (0,1,0) ends at (1,2,0). An upright collider ignores the object's
    // rotation here and in its pose.
    const glm::vec3 center = t.position() + rotation * (scale * c.center);
    const Collider::ShapeSize shape = c.WorldShape(scale);
    Collider::Synced& s = c._synced;
    const bool moved = center != s.center || rotation != s.rotation;
    const bool resized = shape.size != s.size;
    const int layer = ValidLayer(c.layer);
    // A new layer may pair differently: the broadphase only filters pairs when they are made.
    const bool regrouped = c.isTrigger != s.isTrigger || c.isStatic != s.isStatic || layer != s.layer;
    if (!moved && !resized && !regrouped && layer == s.layer) {
        return;
    }
    btCollisionObject& body = *c._body;
    if (resized) {
        if (c._inWorld) {
            // Pair algorithms were made for the old shape.
            _broadphase->getOverlappingPairCache()->cleanProxyFromPairs(body.getBroadphaseHandle(), _dispatcher.get());
        }
        // This assignment frees the old shape while the body still points to it, so the next line
        // must follow before anything uses the body.
        c._shape = MakeShape(shape);
        body.setCollisionShape(c._shape.get());
        s.size = shape.size;
    }
    if (moved || resized) {
        // Bullet takes x, y, z, w, while the glm constructor used above takes w first.
        body.setWorldTransform(btTransform(btQuaternion(rotation.x, rotation.y, rotation.z, rotation.w), Bt(center)));
        s.center = center;
        s.rotation = rotation;
    }
    // The broadphase reads the layer only when a body is added, so it has to be set before the
    // Insert below.
    body.setUserIndex(layer);
    s.layer = layer;
    if (regrouped && c._inWorld) {
        // The old flags must stand until TakeOut has run and the new ones before Insert. Overlaps
        // are not dropped here: if the pair still touches at the next FindOverlaps it gets a stay,
        // not an exit and a new enter.
        TakeOut(c);
        s.isTrigger = c.isTrigger;
        s.isStatic = c.isStatic;
        Insert(c);
    } else {
        s.isTrigger = c.isTrigger;
        s.isStatic = c.isStatic;
        // Reinserting already gives the body a fresh box, so only this branch updates it. Outside
        // the world there is no proxy to update.
        if (c._inWorld && (moved || resized)) {
            _world->updateSingleAabb(&body);
        }
    }
}

// ---- trigger events ----

void PhysicsWorld::SetLayerCollision(int layerA, int layerB, bool collide) {
    const auto a = static_cast<std::size_t>(ValidLayer(layerA));
    const auto b = static_cast<std::size_t>(ValidLayer(layerB));
    if (collide) {
        // Both rows are written, so layers 3 and 5 set bit 5 of row 3 and bit 3 of row 5.
        // PairFilter and LayersCollide read only one of them.
        _layerMatrix[a] |= 1u << b;
        _layerMatrix[b] |= 1u << a;
    } else {
        _layerMatrix[a] &= ~(1u << b);
        _layerMatrix[b] &= ~(1u << a);
    }
    // Existing pairs are left until the next step, so any number of changes in a row costs one
    // pass of Refilter.
    _refilter = true;
}

namespace {

// Pairs the layer matrix now refuses; the broadphase only filters a pair when it is made.
class RefusedPairs : public btOverlapCallback {
public:
    explicit RefusedPairs(const btOverlapFilterCallback& filter) : _filter(filter) {}
    bool processOverlap(btBroadphasePair& pair) override {
        // Returning true tells the pair cache to delete the pair, hence the negated filter.
        return !_filter.needBroadphaseCollision(pair.m_pProxy0, pair.m_pProxy1);
    }

private:
    const btOverlapFilterCallback& _filter;
};

} // namespace

void PhysicsWorld::Refilter() {
    if (!_refilter) {
        return;
    }
    _refilter = false;
    btOverlappingPairCache& pairs = *_broadphase->getOverlappingPairCache();
    RefusedPairs refused(*_filter);
    // Deleting a pair also removes its contacts, so two colliders whose layers were just separated
    // get their exit in this same step.
    pairs.processAllOverlappingPairs(&refused, _dispatcher.get());
    // And those it now lets through, colliders at rest included.
    _broadphase->FindAllPairs();
}

bool PhysicsWorld::LayersCollide(int layerA, int layerB) const {
    return (_layerMatrix[static_cast<std::size_t>(ValidLayer(layerA))] >> ValidLayer(layerB)) & 1u;
}

void PhysicsWorld::PhysicsStep(float /*step*/) {
    // A step asked for from within a trigger hook is skipped, because it would rebuild the overlap
    // lists Deliver is going through.
    if (_delivering > 0) {
        return;
    }
    SyncColliders();
    FindOverlaps();
    Deliver();
}

void PhysicsWorld::FindOverlaps() {
    // Only this step's contacts count.
    const int before = _dispatcher->getNumManifolds();
    for (int i = 0; i < before; ++i) {
        // Manifolds keep their points from step to step. Without this, a pair whose boxes still
        // touch but whose shapes have parted could count as touching on old points.
        _dispatcher->getManifoldByIndexInternal(i)->clearManifold();
    }
    // Sync has set the boxes of the colliders that moved, and a moved box has looked for its pairs.
    Refilter();
    // Runs before the dispatch so that pairs whose boxes have parted cost no narrowphase test.
    _broadphase->calculateOverlappingPairs(_dispatcher.get());
    _dispatcher->dispatchAllCollisionPairs(_broadphase->getOverlappingPairCache(), _world->getDispatchInfo(),
                                           _dispatcher.get());

    _found.clear();
    const int count = _dispatcher->getNumManifolds();
    for (int i = 0; i < count; ++i) {
        const btPersistentManifold* m = _dispatcher->getManifoldByIndexInternal(i);
        bool touching = false;
        for (int p = 0; p < m->getNumContacts() && !touching; ++p) {
            // A manifold may hold points with a small gap left, so its existence alone proves no
            // touch; one point at zero or below is enough.
            touching = m->getContactPoint(p).getDistance() <= 0.0f;
        }
        if (!touching) {
            continue;
        }
        Collider* a = ColliderOf(m->getBody0());
        Collider* b = ColliderOf(m->getBody1());
        // Bullet may give the two bodies in either order. Putting the lower id first gives a pair
        // the same key in every step, which the merge needs.
        if (b->_id < a->_id) {
            std::swap(a, b);
        }
        _found.push_back({a, b, a->_id, b->_id, false, false});
    }
    std::sort(_found.begin(), _found.end(), Less<Overlap>);

    // Merge with the last step's list: both sorted.
    _ended.clear();
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < _overlaps.size() || j < _found.size()) {
        // Old (1,2), (1,4), (3,5) against new (1,2), (3,5), (3,6): (1,2) and (3,5) match, (1,4)
        // exists only in the old list and ends, and (3,6) is fresh. The side with the smaller key
        // advances, so one pass is enough.
        if (j == _found.size() || (i < _overlaps.size() && Less(_overlaps[i], _found[j]))) {
            Overlap& gone = _overlaps[i++];
            --gone.a->_overlapCount;
            --gone.b->_overlapCount;
            _ended.push_back(gone);
        } else if (i == _overlaps.size() || Less(_found[j], _overlaps[i])) {
            Overlap& fresh = _found[j++];
            ++fresh.a->_overlapCount;
            ++fresh.b->_overlapCount;
        } else {
            // The pair goes on, so it keeps the mark that its enter was sent and Deliver sends a
            // stay.
            _found[j++].entered = _overlaps[i++].entered;
        }
    }
    // Swapping keeps the memory of both lists for the next step, which clears _found before it
    // fills it.
    _overlaps.swap(_found);
}

void PhysicsWorld::Deliver() {
    // While this is above zero, steps are refused, dropped overlaps are only marked and freed
    // colliders are noted. The lists therefore keep their size and the references taken below stay
    // valid while hooks run.
    ++_delivering;
    for (std::size_t k = 0; k < _ended.size(); ++k) {
        const Overlap o = _ended[k];
        if (!Freed(o.a) && !Freed(o.b)) {
            Send(Event::Exit, *o.a, *o.b);
        }
        // Exits caused by the hook that just ran are sent before the next event, so a removal is
        // seen in the order it happened.
        FlushExits();
    }
    for (std::size_t k = 0; k < _overlaps.size(); ++k) {
        Overlap& o = _overlaps[k];
        // An earlier hook removed one of the two; DropOverlaps has already dealt with the exit,
        // and the pointers may no longer be valid.
        if (o.dead) {
            continue;
        }
        const Event event = o.entered ? Event::Stay : Event::Enter;
        // Set before sending: if the hook removes one of the two, DropOverlaps sees a pair that
        // has been entered and queues its exit.
        o.entered = true;
        Send(event, *o.a, *o.b);
        FlushExits();
    }
    _ended.clear();
    EndDelivery();
}

void PhysicsWorld::DropOverlaps(Collider& c, bool sendExits) {
    // The count covers the live overlaps that name this collider, so one that touches nothing
    // skips the scan of the whole list.
    if (c._overlapCount == 0) {
        return;
    }
    for (Overlap& o : _overlaps) {
        if (o.dead || (o.a != &c && o.b != &c)) {
            continue;
        }
        // Marked and not erased, since Deliver may be in the middle of this list. EndDelivery
        // erases it later, before the next merge could lower the counts again.
        o.dead = true;
        --o.a->_overlapCount;
        --o.b->_overlapCount;
        // An exit goes only to a pair that was told of its enter.
        if (sendExits && o.entered) {
            _exits.push_back({o.a, o.b});
        }
    }
    // Outside a delivery nobody else would flush, so it happens here. The counter is raised so
    // that hooks removing more colliders only add to _exits; within a delivery, the running one
    // flushes.
    if (_delivering == 0) {
        ++_delivering;
        FlushExits();
        EndDelivery();
    }
}

void PhysicsWorld::FlushExits() {
    for (std::size_t k = 0; k < _exits.size(); ++k) {
        // Copied, and walked by index, because a hook can add exits during the send and the vector
        // may move. The added ones are handled by this same loop.
        const Exit e = _exits[k];
        if (!Freed(e.a) && !Freed(e.b)) {
            Send(Event::Exit, *e.a, *e.b);
        }
    }
    _exits.clear();
}

void PhysicsWorld::EndDelivery() {
    // Only the outermost delivery cleans up. Until then the dead entries and the freed addresses
    // are still needed by the loops further out.
    if (--_delivering == 0) {
        std::erase_if(_overlaps, [](const Overlap& o) { return o.dead; });
        _freed.clear();
    }
}

bool PhysicsWorld::Freed(const Collider* c) const {
    // Compares addresses only and never follows the pointer, so it may be asked about a collider
    // that no longer exists.
    return !_freed.empty() && std::find(_freed.begin(), _freed.end(), c) != _freed.end();
}

bool PhysicsWorld::Send(Event event, Collider& a, Collider& b) {
    // The trigger's side hears of the event first when only one of the two is a trigger; otherwise
    // the first one given does, which is the one with the lower id. If either is freed on the way,
    // the second side is not told.
    Collider& first = (!a.isTrigger && b.isTrigger) ? b : a;
    Collider& second = &first == &a ? b : a;
    return SendTo(event, first, second) && SendTo(event, second, first);
}

bool PhysicsWorld::SendTo(Event event, Collider& self, Collider& other) {
    SceneObject& o = self.sceneObject();
    // The index and the repeated size check allow hooks to add or remove components while this
    // runs.
    for (std::size_t k = 0; k < o.components().size(); ++k) {
        // An object on its way out receives nothing more, but the answer stays true so that the
        // other side still gets its event.
        if (o.destroying()) {
            return true;
        }
        Component* c = o.components()[k].get();
        if (c->destroying()) {
            continue;
        }
        const char* hook = "OnTriggerStay";
        // An exception is logged with the hook and the component's name and goes no further, so
        // one failing component does not keep the event from the rest.
        try {
            switch (event) {
            case Event::Enter:
                hook = "OnTriggerEnter";
                c->OnTriggerEnter(other);
                break;
            case Event::Stay:
                c->OnTriggerStay(other);
                break;
            case Event::Exit:
                hook = "OnTriggerExit";
                c->OnTriggerExit(other);
                break;
            }
        } catch (const std::exception& e) {
            Log::Error(std::string("Exception in ") + hook + " of " + c->DisplayName() + ": " + e.what());
        } catch (...) {
            Log::Error(std::string("Exception in ") + hook + " of " + c->DisplayName());
        }
        // Checked after each hook, before either reference is used again: the hook may have freed
        // one of the two colliders.
        if (Freed(&self) || Freed(&other)) {
            return false;
        }
    }
    return true;
}

// ---- queries ----

std::vector<RaycastHit> PhysicsWorld::RaycastAll(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                                 std::uint32_t layerMask, bool hitTriggers) const {
    std::vector<RaycastHit> hits;
    RaycastEach(
        origin, direction, maxDistance,
        [&](const RaycastHit& hit) {
            hits.push_back(hit);
            return true;
        },
        layerMask, hitTriggers);
    // The walk yields hits in tree order. Sorting by distance, with the id deciding ties, gives
    // the same result whatever shape the trees have.
    if (hits.size() > 1) {
        std::sort(hits.begin(), hits.end(), [](const RaycastHit& x, const RaycastHit& y) {
            return x.distance != y.distance ? x.distance < y.distance : x.collider->_id < y.collider->_id;
        });
    }
    return hits;
}

std::size_t PhysicsWorld::RaycastEach(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                      const std::function<bool(const RaycastHit&)>& visit, std::uint32_t layerMask,
                                      bool hitTriggers) const {
    const float length = glm::length(direction);
    // The comparisons are negated so that NaN is refused along with zero and negative values. An
    // empty function is refused as well, since calling it would throw.
    if (!(maxDistance > 0.0f) || !(length > 0.0f) || !std::isfinite(length) || !visit) {
        return 0;
    }
    const float distance = std::min(maxDistance, kMaxRayDistance);
    const btVector3 from = Bt(origin);
    // The direction need not be unit length: (0,0,2) with a distance of 10 is scaled by 10 / 2 = 5
    // and ends 10 units away.
    const btVector3 to = Bt(origin + direction * (distance / length));
    std::size_t visited = 0;
    const auto each = [&](const btCollisionObject& body, btScalar fraction, const btVector3& normal) {
        // Counted before the call, so the hit at which the visitor stops is included in the
        // result.
        ++visited;
        Collider* c = ColliderOf(&body);
        return visit({c, &c->sceneObject(), Glm(from.lerp(to, fraction)), Glm(normal.normalized()), fraction * distance});
    };
    RayVisitor<decltype(each)> walker(from, to, distance, layerMask, hitTriggers, each);
    walker.Walk(*_broadphase);
    return visited;
}

std::optional<RaycastHit> PhysicsWorld::Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                                std::uint32_t layerMask, bool hitTriggers) const {
    const float length = glm::length(direction);
    if (!(maxDistance > 0.0f) || !(length > 0.0f) || !std::isfinite(length)) {
        return std::nullopt;
    }
    const float distance = std::min(maxDistance, kMaxRayDistance);
    const btVector3 from = Bt(origin);
    const btVector3 to = Bt(origin + direction * (distance / length));
    NearestHit callback(layerMask, hitTriggers);
    // Bullet picks the nearest collider from its own, slightly inexact fractions; the refinement
    // below corrects the point and normal of that one collider and does not choose again.
    _world->rayTest(from, to, callback);
    if (!callback.hasHit()) {
        return std::nullopt;
    }
    btScalar fraction = callback.m_closestHitFraction;
    btVector3 normal = callback.normal;
    RefineRoundHit(*callback.m_collisionObject, from, to, distance, fraction, normal);
    Collider* c = ColliderOf(callback.m_collisionObject);
    return RaycastHit{c, &c->sceneObject(), Glm(from.lerp(to, fraction)), Glm(normal.normalized()),
                      fraction * distance};
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(glm::vec3 center, float radius, std::uint32_t layerMask,
                                                   bool hitTriggers) const {
    std::vector<Collider*> found;
    // Refuses negative, NaN and infinite radii with an empty result. A radius of zero is allowed
    // and raised to 1e-4, so the query acts almost like a point.
    if (!(radius >= 0.0f) || !std::isfinite(radius)) {
        return found;
    }
    btSphereShape sphere(std::max(radius, 1e-4f));
    // The probe is never added to the world; it has no pairs, triggers no events and lives only
    // for this call.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), Bt(center)));
    OverlapCollector callback(found, probe, layerMask, hitTriggers);
    _world->contactTest(&probe, callback);
    // Sorting brings the repeats the collector let through next to each other, which std::unique
    // needs, and gives callers a fixed order by id.
    std::sort(found.begin(), found.end(), [](const Collider* x, const Collider* y) { return x->_id < y->_id; });
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}

std::vector<Collider*> PhysicsWorld::OverlapBox(glm::vec3 center, glm::vec3 halfExtents, glm::quat rotation,
                                                std::uint32_t layerMask, bool hitTriggers) const {
    std::vector<Collider*> found;
    if (!(halfExtents.x >= 0.0f && halfExtents.y >= 0.0f && halfExtents.z >= 0.0f) ||
        !std::isfinite(halfExtents.x + halfExtents.y + halfExtents.z)) {
        return found;
    }
    btBoxShape box(Bt(glm::max(halfExtents, glm::vec3(1e-4f))));
    // Follows the rule of MakeShape, with a floor for flat boxes: a smallest half extent of 0.01
    // gives a margin of 0.01, and one of 0 gives 1e-4, the same minimum the extents have.
    box.setMargin(std::min(kBoxMargin, std::max(1e-4f, std::min({halfExtents.x, halfExtents.y, halfExtents.z}))));
    btCollisionObject probe;
    probe.setCollisionShape(&box);
    probe.setWorldTransform(btTransform(btQuaternion(rotation.x, rotation.y, rotation.z, rotation.w), Bt(center)));
    OverlapCollector callback(found, probe, layerMask, hitTriggers);
    _world->contactTest(&probe, callback);
    std::sort(found.begin(), found.end(), [](const Collider* x, const Collider* y) { return x->_id < y->_id; });
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}

// ---- ignored pairs ----

void PhysicsWorld::IgnoreCollision(const Collider& a, const Collider& b, bool ignore) {
    if (&a == &b) {
        return;
    }
    // The lower id goes first, so ids 9 and 4 give (4,9) whichever way round they are passed.
    // IgnoresCollision builds its key in the same way.
    const std::pair<std::uint64_t, std::uint64_t> key = std::minmax(a._id, b._id);
    const auto at = std::find(_ignored.begin(), _ignored.end(), key);
    // A pair is stored at most once, so one call to stop ignoring is enough however often it was
    // ignored. The order of the list has no meaning, which lets removal fill the gap with the last
    // pair.
    if (ignore && at == _ignored.end()) {
        _ignored.push_back(key);
    } else if (!ignore && at != _ignored.end()) {
        *at = _ignored.back();
        _ignored.pop_back();
    }
}

bool PhysicsWorld::IgnoresCollision(const Collider& a, const Collider& b) const {
    // Skips building the key and searching in the common case of no ignored pairs.
    if (_ignored.empty()) {
        return false;
    }
    const std::pair<std::uint64_t, std::uint64_t> key = std::minmax(a._id, b._id);
    return std::find(_ignored.begin(), _ignored.end(), key) != _ignored.end();
}

} // namespace engine
