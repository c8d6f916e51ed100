// The physics layer against the raw Bullet calls it wraps, on the same Bullet world, in one binary.
// The level: a 120 x 120 floor and 60 walls (3 high, 0.5 thick) placed from a fixed seed.
// Each *Compare benchmark runs both sides on the same inputs, alternating which goes first, and
// reports microseconds per call of each ("engine_us", "raw_us") and their ratio. Target: RaycastAll
// within 1.10x of rayTest with AllHitsRayResultCallback.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <glm/trigonometric.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterMover.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldRaw.h"
#include "engine/physics/SphereCollider.h"

using namespace engine;
using Clock = std::chrono::steady_clock;

namespace {

btVector3 Bt(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}

// The plain closest-hit sweep, minus the mover's own capsule (which it starts inside).
class ClosestNotSelf : public btCollisionWorld::ClosestConvexResultCallback {
public:
    ClosestNotSelf(const btVector3& from, const btVector3& to, const btCollisionObject* self)
        : ClosestConvexResultCallback(from, to), _self(self) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return proxy->m_clientObject != _self && ClosestConvexResultCallback::needsCollision(proxy);
    }

private:
    const btCollisionObject* _self;
};

class Level {
public:
    Level() {
        Log::MuteStderr(true);
        engine.scenes().SetBuildList({{"Bench", nullptr}});
        engine.LoadSceneNow("Bench");
        engine.AddSystem(physics);
        Box("floor", {0, -0.5f, 0}, {120, 1, 120});
        Random::InitState(7);
        for (int i = 0; i < 60; ++i) {
            const float length = Random::Range(4.0f, 14.0f);
            const glm::vec3 at(Random::Range(-55.0f, 55.0f), 1.5f, Random::Range(-55.0f, 55.0f));
            Box("wall", at, i % 2 == 0 ? glm::vec3(length, 3, 0.5f) : glm::vec3(0.5f, 3, length));
        }
    }

    BoxCollider& Box(const std::string& name, glm::vec3 at, glm::vec3 size) {
        ObjectBatch batch;
        SceneObject& o = CreateObject(name);
        o.transform().SetPosition(at);
        auto& b = o.AddComponent<BoxCollider>();
        b.size = size;
        b.isStatic = true;
        return b;
    }

    btCollisionWorld& raw() { return PhysicsWorldRaw::World(physics); }

    Engine engine;
    PhysicsWorld physics;
};

// Times two callables over the same loop, alternating which runs first.
template <typename E, typename R>
void Compare(benchmark::State& state, int callsPerIteration, E&& engineSide, R&& rawSide) {
    double engineSeconds = 0.0;
    double rawSeconds = 0.0;
    bool engineFirst = true;
    for (auto _ : state) {
        for (int pass = 0; pass < 2; ++pass) {
            const bool runEngine = (pass == 0) == engineFirst;
            const auto start = Clock::now();
            if (runEngine) {
                engineSide();
            } else {
                rawSide();
            }
            const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
            (runEngine ? engineSeconds : rawSeconds) += seconds;
        }
        engineFirst = !engineFirst;
    }
    const double calls = static_cast<double>(state.iterations()) * callsPerIteration;
    state.counters["engine_us"] = engineSeconds / calls * 1e6;
    state.counters["raw_us"] = rawSeconds / calls * 1e6;
    state.counters["ratio"] = engineSeconds / rawSeconds;
}

struct Ray {
    glm::vec3 origin;
    glm::vec3 direction;
};

std::vector<Ray> Rays() {
    Random::InitState(11);
    std::vector<Ray> rays;
    for (int i = 0; i < 64; ++i) {
        const float angle = glm::radians(Random::Range(0.0f, 360.0f));
        rays.push_back({{Random::Range(-50.0f, 50.0f), 1.0f, Random::Range(-50.0f, 50.0f)},
                        {std::cos(angle), 0.0f, std::sin(angle)}});
    }
    return rays;
}

void BM_RaycastAllCompare(benchmark::State& state) {
    Level level;
    const std::vector<Ray> rays = Rays();
    std::size_t hits = 0;
    Compare(
        state, static_cast<int>(rays.size()),
        [&] {
            for (const Ray& r : rays) {
                auto found = level.physics.RaycastAll(r.origin, r.direction, 100.0f);
                hits += found.size();
                benchmark::DoNotOptimize(found.data());
            }
        },
        [&] {
            for (const Ray& r : rays) {
                const btVector3 from = Bt(r.origin);
                const btVector3 to = Bt(r.origin + r.direction * 100.0f);
                btCollisionWorld::AllHitsRayResultCallback callback(from, to);
                level.raw().rayTest(from, to, callback);
                benchmark::DoNotOptimize(callback.m_hitFractions.size());
            }
        });
    state.counters["hits_per_ray"] =
        static_cast<double>(hits) / (static_cast<double>(state.iterations()) * rays.size());
}

void BM_MoverMoveCompare(benchmark::State& state) {
    Level level;
    // A wall along x with its face at z = -0.25. The mover rests on the floor against it and moves
    // 0.3 diagonally into it, left and right in turn, so it slides along it in place; the raw
    // capsule (the mover's size) sweeps the same 0.3 from the same place and stops at the wall.
    level.Box("wall", {0, 1.5f, 0}, {20, 3, 0.5f});
    SceneObject& player = CreateObject("player");
    player.transform().SetPosition({0, 0.5f, -1.0f});
    auto& mover = player.AddComponent<CharacterMover>();
    for (int i = 0; i < 20; ++i) {
        mover.Move({0, -0.1f, 0.1f});
    }
    btCapsuleShape capsule(0.5f, 1.0f);
    const float d = 0.3f / std::sqrt(2.0f);
    float side = 1.0f;
    Compare(
        state, 1,
        [&] {
            benchmark::DoNotOptimize(mover.Move({d * side, -0.01f, d}));
            side = -side;
        },
        [&] {
            const glm::vec3 c = player.transform().position() + glm::vec3(0, 1, 0);
            const btTransform from(btQuaternion::getIdentity(), Bt(c));
            const btTransform to(btQuaternion::getIdentity(), Bt(c + glm::vec3(d * side, 0, d)));
            ClosestNotSelf callback(from.getOrigin(), to.getOrigin(), PhysicsWorldRaw::Body(mover));
            level.raw().convexSweepTest(&capsule, from, to, callback);
            benchmark::DoNotOptimize(callback.m_closestHitFraction);
        });
    state.counters["grounded"] = mover.isGrounded();
    state.counters["against_wall"] = (mover.collisionFlags() & CollisionFlags::Sides) ? 1 : 0;
}

void BM_TriggerStepCompare(benchmark::State& state) {
    Level level;
    std::vector<SphereCollider*> spheres;
    std::vector<glm::vec3> homes;
    Random::InitState(3);
    for (int i = 0; i < 100; ++i) {
        ObjectBatch batch;
        SceneObject& o = CreateObject("sphere");
        homes.push_back({Random::Range(-55.0f, 55.0f), 1.0f, Random::Range(-55.0f, 55.0f)});
        o.transform().SetPosition(homes.back());
        auto& s = o.AddComponent<SphereCollider>();
        s.isTrigger = true;
        spheres.push_back(&s);
    }
    // Each sphere circles its home, a little further round every step.
    int tick = 0;
    auto at = [&](std::size_t i) {
        const float a = 0.05f * static_cast<float>(tick) + static_cast<float>(i);
        return homes[i] + glm::vec3(std::cos(a), 0, std::sin(a)) * 2.0f;
    };
    level.physics.PhysicsStep(0.02f);
    Compare(
        state, 1,
        [&] {
            ++tick;
            for (std::size_t i = 0; i < spheres.size(); ++i) {
                spheres[i]->transform().SetPosition(at(i));
            }
            level.physics.PhysicsStep(0.02f);
        },
        [&] {
            ++tick;
            for (std::size_t i = 0; i < spheres.size(); ++i) {
                btCollisionObject* body = PhysicsWorldRaw::Body(*spheres[i]);
                body->getWorldTransform().setOrigin(Bt(at(i)));
            }
            level.raw().performDiscreteCollisionDetection();
        });
    state.counters["pairs"] =
        static_cast<double>(level.raw().getBroadphase()->getOverlappingPairCache()->getNumOverlappingPairs());
}

} // namespace

BENCHMARK(BM_RaycastAllCompare)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MoverMoveCompare)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TriggerStepCompare)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
