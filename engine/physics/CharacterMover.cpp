// Kinematic capsule movement over Bullet convex sweeps.
//
// The sweeps use the capsule grown by the skin, so the real capsule keeps that gap to whatever the
// grown one touches. A Move is: the upward part (a jump), the sideways part as collide-and-slide
// with every contact treated as an upright wall, then the downward part, which stops on walkable
// ground and slides off steep faces. When the sideways part is blocked low down, the same move is
// tried lifted by stepOffset and put back down; that try wins if it got further and landed on
// ground. Slopes are climbed the same way, a little each frame. Ground is a walkable contact no
// higher than stepOffset above the feet, or a steep contact on the edge of a walkable top.
#include "engine/physics/CharacterMover.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <algorithm>
#include <array>
#include <btBulletCollisionCommon.h>
#include <cmath>
#include <exception>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldRaw.h"

namespace engine {
namespace {

using Raw = PhysicsWorldRaw;

constexpr float kMinMove = 1e-5f;
// Backed off from every sweep contact so the next sweep starts clear of it.
constexpr float kContactOffset = 0.001f;
// Ground this close under the grown capsule still counts as touching.
constexpr float kGroundProbe = 0.01f;
constexpr int kMaxSlides = 4;
// Ground this much above the step limit still counts (contact points are this precise).
constexpr float kHeightTolerance = 0.002f;
constexpr std::size_t kMaxTouched = 16;

btVector3 Bt(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}
glm::vec3 Glm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}

// What stops the mover: solid colliders other than itself and those it is told to ignore.
bool Solid(const btBroadphaseProxy* proxy, const btCollisionObject* self, const PhysicsWorld& world) {
    if (proxy->m_clientObject == self || (proxy->m_collisionFilterGroup & Raw::Triggers)) {
        return false;
    }
    const Collider* other = Raw::ColliderOf(*static_cast<const btCollisionObject*>(proxy->m_clientObject));
    const Collider* mover = Raw::ColliderOf(*self);
    return !other || !mover || !world.IgnoresCollision(*mover, *other);
}

class SweepCallback : public btCollisionWorld::ClosestConvexResultCallback {
public:
    SweepCallback(const btVector3& from, const btVector3& to, const btCollisionObject* self, const PhysicsWorld& world)
        : ClosestConvexResultCallback(from, to), _self(self), _world(world) {
        m_collisionFilterGroup = Raw::Query;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Solid(proxy, _self, _world) && ClosestConvexResultCallback::needsCollision(proxy);
    }

private:
    const btCollisionObject* _self;
    const PhysicsWorld& _world;
};

class RayCallback : public btCollisionWorld::ClosestRayResultCallback {
public:
    RayCallback(const btVector3& from, const btVector3& to, const btCollisionObject* self, const PhysicsWorld& world)
        : ClosestRayResultCallback(from, to), _self(self), _world(world) {
        m_collisionFilterGroup = Raw::Query;
        m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Solid(proxy, _self, _world) && ClosestRayResultCallback::needsCollision(proxy);
    }

private:
    const btCollisionObject* _self;
    const PhysicsWorld& _world;
};

} // namespace

struct CharacterMover::Hit {
    const btCollisionObject* body = nullptr;
    float distance = 0.0f;
    glm::vec3 normal{0.0f}; // unit, against the motion
    glm::vec3 point{0.0f};  // on what was hit
    explicit operator bool() const { return body != nullptr; }
};

struct CharacterMover::Pass {
    glm::vec3 position; // capsule centre
    CollisionFlags flags = CollisionFlags::None;
    bool grounded = false;
    std::array<Collider*, kMaxTouched> touched{};
    std::size_t touchedCount = 0;
};

CharacterMover::CharacterMover() {
    center = glm::vec3(0.0f, 1.0f, 0.0f);
}

CharacterMover::~CharacterMover() = default;

void CharacterMover::OnEnable() {
    isStatic = false; // it moves by definition
    Collider::OnEnable();
}

Collider::ShapeSize CharacterMover::WorldShape(const glm::vec3& scale) const {
    const float r = std::abs(radius) * std::max(std::abs(scale.x), std::abs(scale.z));
    const float h = std::max(std::abs(height * scale.y), 2.0f * r);
    return {ShapeKind::Capsule, {r, h, 0.0f}};
}

void CharacterMover::PrepareSweepShape(const glm::vec3& scale) {
    const ShapeSize shape = WorldShape(scale);
    const glm::vec3 key(shape.size.x, shape.size.y, std::max(skinWidth, 0.0f));
    if (_sweepShape && key == _sweepSize) {
        return;
    }
    _sweepSize = key;
    _sweepRadius = shape.size.x + key.z;
    _halfSegment = std::max(0.0f, shape.size.y * 0.5f - shape.size.x);
    _sweepShape = std::make_unique<btCapsuleShape>(_sweepRadius, 2.0f * _halfSegment);
    _endShape = std::make_unique<btSphereShape>(_sweepRadius);
}

CharacterMover::Hit CharacterMover::Sweep(const glm::vec3& from, const glm::vec3& to) const {
    return Cast(*_sweepShape, from, to);
}

// Moving straight up or down, an upright capsule can first touch things only with its end in
// front, so the sphere there stands in for it at a fraction of the cost.
CharacterMover::Hit CharacterMover::SweepVertical(const glm::vec3& from, float rise) const {
    const glm::vec3 end(0.0f, rise > 0.0f ? _halfSegment : -_halfSegment, 0.0f);
    return Cast(*_endShape, from + end, from + end + glm::vec3(0.0f, rise, 0.0f));
}

CharacterMover::Hit CharacterMover::Cast(const btConvexShape& shape, const glm::vec3& from, const glm::vec3& to) const {
    Hit hit;
    const btVector3 a = Bt(from);
    const btVector3 b = Bt(to);
    SweepCallback callback(a, b, Raw::Body(*this), *world());
    Raw::World(*world()).convexSweepTest(&shape, btTransform(btQuaternion::getIdentity(), a),
                                         btTransform(btQuaternion::getIdentity(), b), callback);
    if (!callback.hasHit()) {
        return hit;
    }
    const glm::vec3 motion = to - from;
    hit.body = callback.m_hitCollisionObject;
    hit.distance = callback.m_closestHitFraction * glm::length(motion);
    hit.normal = glm::normalize(Glm(callback.m_hitNormalWorld));
    if (glm::dot(hit.normal, motion) > 0.0f) {
        hit.normal = -hit.normal;
    }
    hit.point = Glm(callback.m_hitPointWorld);
    return hit;
}

void CharacterMover::Touch(Pass& pass, const Hit& hit) const {
    Collider* c = Raw::ColliderOf(*hit.body);
    const auto end = pass.touched.begin() + static_cast<std::ptrdiff_t>(pass.touchedCount);
    if (std::find(pass.touched.begin(), end, c) == end && pass.touchedCount < kMaxTouched) {
        pass.touched[pass.touchedCount++] = c;
    }
}

bool CharacterMover::IsGround(const Pass& pass, const Hit& hit) const {
    if (hit.point.y > _topLimit + kHeightTolerance) {
        return false;
    }
    if (hit.normal.y >= 0.9999f) {
        return true; // flat ground
    }
    if (hit.normal.y <= 0.01f) {
        return false;
    }
    // On an edge the contact normal is slanted whatever the surfaces are: look at the surface just
    // past the contact.
    glm::vec3 out = hit.point - pass.position;
    out.y = 0.0f;
    const float length = glm::length(out);
    if (length < 1e-4f) {
        return false;
    }
    const btVector3 from = Bt(hit.point + out * (0.005f / length) + glm::vec3(0.0f, 0.1f, 0.0f));
    const btVector3 to = from - btVector3(0.0f, 0.2f, 0.0f);
    RayCallback ray(from, to, Raw::Body(*this), *world());
    Raw::World(*world()).rayTest(from, to, ray);
    // The top found there, not the rounded edge, decides whether it is low enough.
    return ray.hasHit() && ray.m_closestHitFraction > 0.0f && ray.m_hitNormalWorld.normalized().y() >= _cosLimit &&
           ray.m_hitPointWorld.y() <= _topLimit + kHeightTolerance;
}

float CharacterMover::Lift(Pass& pass, float height) const {
    const Hit hit = SweepVertical(pass.position, height);
    if (!hit) {
        pass.position.y += height;
        return height;
    }
    Touch(pass, hit);
    pass.flags |= CollisionFlags::Above;
    const float moved = std::max(0.0f, hit.distance - kContactOffset);
    pass.position.y += moved;
    return moved;
}

bool CharacterMover::Slide(Pass& pass, glm::vec3 displacement) const {
    const glm::vec3 wanted = displacement;
    glm::vec3 previous{0.0f};
    bool blockedLow = false;
    for (int i = 0; i < kMaxSlides; ++i) {
        const float length = glm::length(displacement);
        if (length < kMinMove) {
            break;
        }
        const Hit hit = Sweep(pass.position, pass.position + displacement);
        if (!hit) {
            pass.position += displacement;
            break;
        }
        Touch(pass, hit);
        if (hit.normal.y < -0.1f) {
            pass.flags |= CollisionFlags::Above;
        } else if (hit.normal.y < _cosLimit) {
            pass.flags |= CollisionFlags::Sides;
        }
        const float bottom = pass.position.y - _halfSegment - _sweepRadius;
        if (hit.normal.y > 1e-3f && hit.point.y <= bottom + stepOffset + 0.01f) {
            blockedLow = true;
        }
        const float travelled = hit.distance / length;
        pass.position += displacement * travelled;
        // Everything is an upright wall here: climbing is the step's job, never the slide's.
        glm::vec3 n(hit.normal.x, 0.0f, hit.normal.z);
        const float nLength = glm::length(n);
        if (nLength < 1e-4f) {
            break;
        }
        n /= nLength;
        pass.position += n * kContactOffset;
        displacement *= 1.0f - travelled;
        displacement -= n * glm::dot(displacement, n);
        if ((i > 0 && glm::dot(displacement, previous) < 0.0f) || glm::dot(displacement, wanted) <= 0.0f) {
            break; // into the last wall again (a corner), or backwards
        }
        previous = n;
    }
    return blockedLow;
}

void CharacterMover::Descend(Pass& pass, float request, float extra, bool snap) const {
    float remaining = request;
    for (int i = 0; i < kMaxSlides; ++i) {
        const float reach = remaining + extra;
        if (reach <= kMinMove) {
            return;
        }
        const Hit hit = SweepVertical(pass.position, -reach);
        if (!hit) {
            pass.position.y -= remaining;
            return;
        }
        if (IsGround(pass, hit)) {
            Touch(pass, hit);
            pass.grounded = true;
            pass.position.y -= (hit.distance <= remaining || snap) ? hit.distance : remaining;
            return;
        }
        if (hit.distance >= remaining) {
            pass.position.y -= remaining; // too steep, and only in reach of the look further down
            return;
        }
        // Too steep to stand on: slide down along it, then go on straight down.
        Touch(pass, hit);
        pass.flags |= CollisionFlags::Sides;
        pass.position.y -= hit.distance;
        pass.position += hit.normal * kContactOffset;
        remaining -= hit.distance;
        glm::vec3 along(0.0f, -remaining, 0.0f);
        along -= hit.normal * glm::dot(along, hit.normal);
        const float length = glm::length(along);
        if (length < kMinMove) {
            return;
        }
        const Hit slide = Sweep(pass.position, pass.position + along);
        const float travelled = slide ? slide.distance / length : 1.0f;
        pass.position += along * travelled;
        remaining = std::max(0.0f, remaining + along.y * travelled);
        if (slide) {
            Touch(pass, slide);
            if (IsGround(pass, slide)) {
                pass.grounded = true;
                return;
            }
            pass.position += slide.normal * kContactOffset;
        }
    }
}

CollisionFlags CharacterMover::Move(const glm::vec3& displacement) {
    if (!isActiveAndEnabled() || !std::isfinite(displacement.x + displacement.y + displacement.z)) {
        return CollisionFlags::None;
    }
    Transform& t = transform();
    const float dt = Time::deltaTime();
    PhysicsWorld* w = world();
    if (!w) {
        PhysicsWorld::ReportMissing(*this);
        t.SetPosition(t.position() + displacement);
        _velocity = dt > 0.0f ? displacement / dt : glm::vec3(0.0f);
        _grounded = false;
        _flags = CollisionFlags::None;
        return _flags;
    }

    const glm::vec3 scale = t.lossyScale();
    PrepareSweepShape(scale);
    const glm::vec3 start = t.position() + scale * center;
    _cosLimit = std::cos(glm::radians(std::clamp(slopeLimit, 0.0f, 90.0f)));
    _topLimit = start.y - _halfSegment - _sweepRadius + std::max(stepOffset, 0.0f);

    Pass pass{start};
    const glm::vec3 horizontal(displacement.x, 0.0f, displacement.z);
    const float vertical = displacement.y;
    const float horizontalLength = glm::length(horizontal);
    if (vertical > 0.0f) {
        Lift(pass, vertical);
    }
    bool stepped = false;
    if (horizontalLength > kMinMove) {
        const Pass before = pass;
        const bool blockedLow = Slide(pass, horizontal);
        if (blockedLow && _grounded && stepOffset > 0.0f && vertical <= 0.0f) {
            Pass step = before;
            const float lifted = Lift(step, stepOffset);
            if (lifted > kMinMove) {
                Slide(step, horizontal);
                Descend(step, lifted - vertical, kGroundProbe, false);
                const float gained = glm::dot(step.position - pass.position, horizontal) / horizontalLength;
                if (step.grounded && gained > 1e-4f) {
                    pass = step;
                    stepped = true;
                }
            }
        }
    }
    if (!stepped && vertical <= 0.0f) {
        // While on the ground, follow it down stairs and ramps.
        const bool snap = _grounded && horizontalLength > kMinMove && stepOffset > 0.0f;
        Descend(pass, -vertical, snap ? stepOffset : kGroundProbe, snap);
    }

    const glm::vec3 delta = pass.position - start;
    t.SetPosition(t.position() + delta);
    w->Sync(*this);
    _grounded = pass.grounded;
    _flags = pass.flags | (pass.grounded ? CollisionFlags::Below : CollisionFlags::None);
    _velocity = dt > 0.0f ? delta / dt : glm::vec3(0.0f);
    const CollisionFlags flags = _flags;

    // Hooks may move, disable or destroy anything, this mover included.
    std::array<Ref<Collider>, kMaxTouched> hits;
    for (std::size_t i = 0; i < pass.touchedCount; ++i) {
        hits[i] = pass.touched[i];
    }
    const Ref<CharacterMover> self(this);
    for (std::size_t i = 0; i < pass.touchedCount; ++i) {
        for (std::size_t k = 0;; ++k) {
            Collider* hit = hits[i].get();
            if (!self || !hit || sceneObject().destroying() || k >= sceneObject().components().size()) {
                break;
            }
            Component* c = sceneObject().components()[k].get();
            if (c->destroying()) {
                continue;
            }
            try {
                c->OnMoverHit(*hit);
            } catch (const std::exception& e) {
                Log::Error("Exception in OnMoverHit of " + c->DisplayName() + ": " + e.what());
            } catch (...) {
                Log::Error("Exception in OnMoverHit of " + c->DisplayName());
            }
        }
        if (!self) {
            break;
        }
    }
    return flags;
}

} // namespace engine
