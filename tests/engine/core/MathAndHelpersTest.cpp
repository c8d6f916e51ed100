/*
 * Checks the arithmetic and small helpers that game code builds on: transform poses, Euler angles,
 * the seeded random source and callback lists. Poses are compared with a tolerance, since they
 * pass through quaternions, while repeated random values must match exactly. The transform tests
 * that create objects need a world first; the others work without one.
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>
#include <set>

#include "engine/core/Callbacks.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
    EXPECT_TRUE(glm::all(glm::epsilonEqual(a, b, eps))) << a.x << "," << a.y << "," << a.z << " vs " << b.x << ","
                                                       << b.y << "," << b.z;
}

} // namespace

TEST(Transform, WorldPoseComposesThroughParentsAndSurvivesReparenting) {
    TestWorld world;
    SceneObject& parent = CreateObject("parent");
    parent.transform().SetPosition({10, 0, 0});
    parent.transform().SetEulerAngles({0, 90, 0});
    SceneObject& child = CreateObject("child", &parent.transform());
    child.transform().SetLocalPosition({0, 0, 2}); // two units ahead of the parent

    // A yaw of 90 degrees turns +z into +x and +x into -z. The child's local (0, 0, 2) thus
    // becomes (2, 0, 0), and with the parent at x = 10 it lands at (12, 0, 0).
    ExpectNear(parent.transform().forward(), {1, 0, 0});
    ExpectNear(parent.transform().right(), {0, 0, -1});
    ExpectNear(child.transform().position(), {12, 0, 0});
    ExpectNear(parent.transform().InverseTransformPoint({12, 0, 0}), {0, 0, 2});

    child.transform().SetParent(nullptr); // keeps its world pose
    ExpectNear(child.transform().position(), {12, 0, 0});
    ExpectNear(child.transform().forward(), {1, 0, 0});

    LogCapture log;
    parent.transform().SetParent(&child.transform());
    // The line before has put parent below child, so this would close a loop. It is refused with
    // an error, and child stays without a parent.
    child.transform().SetParent(&parent.transform());
    EXPECT_EQ(log.Count(LogLevel::Error, "own child"), 1);
    EXPECT_EQ(child.transform().parent(), nullptr);
}

TEST(Transform, EulerAnglesRoundTripInZeroTo360) {
    // One rotation has several sets of Euler angles. The x values stay within 90 degrees of level,
    // so the set that comes back can be compared directly.
    const glm::vec3 cases[] = {{0, 0, 0}, {30, 45, 0}, {350, 10, 5}, {0, 270, 0}, {80, 200, 300}, {-20, -90, 0}};
    for (const glm::vec3& angles : cases) {
        glm::vec3 back = Transform::EulerFromQuat(Transform::QuatFromEuler(angles));
        // Brings negative angles into the expected range: -20 becomes 340 and -90 becomes 270.
        glm::vec3 wrapped = glm::mod(glm::mod(angles, 360.0f) + 360.0f, 360.0f);
        ExpectNear(back, wrapped, 1e-2f);
    }
    // Pitch down by 30 degrees looks downward along +z.
    glm::vec3 f = Transform::QuatFromEuler({30, 0, 0}) * glm::vec3(0, 0, 1);
    EXPECT_LT(f.y, 0.0f);
}

TEST(Transform, LookAtTurnsForwardTowardsTheTarget) {
    TestWorld world;
    Transform& t = CreateObject("t").transform();
    t.SetPosition({1, 1, 1});
    t.LookAt({1, 1, 5});
    ExpectNear(t.forward(), {0, 0, 1});
    // Here the view direction is parallel to the world's up axis, which therefore cannot serve to
    // find a sideways axis.
    t.LookAt({1, 9, 1}); // straight up: still a valid rotation
    ExpectNear(t.forward(), {0, 1, 0});
    t.LookAt({1, 9, 1 + 1e-9f});
}

TEST(Random, SeededSourceRepeatsAndRangesKeepTheirEnds) {
    Random::InitState(7);
    std::vector<float> first;
    for (int i = 0; i < 5; ++i) {
        first.push_back(Random::value());
    }
    Random::InitState(7);
    for (float v : first) {
        EXPECT_EQ(Random::value(), v);
    }

    std::set<int> seen;
    // Enough draws for 0, 1 and 2 all to turn up. The source was seeded above, so the outcome is
    // the same in each run.
    for (int i = 0; i < 2000; ++i) {
        int v = Random::Range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3) << "the integer maximum is excluded";
        seen.insert(v);
        float f = Random::Range(-2.0f, 2.0f);
        ASSERT_GE(f, -2.0f);
        ASSERT_LE(f, 2.0f);
        ASSERT_LE(glm::length(Random::insideUnitSphere()), 1.0f);
    }
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_EQ(Random::Range(5, 5), 5);
    // An empty or reversed range gives the minimum and does not fail.
    EXPECT_EQ(Random::Range(5, 2), 5);
    EXPECT_EQ(Random::Range(-3, -2), -3);
    EXPECT_EQ(Random::Range(1.5f, 1.5f), 1.5f);
}

TEST(Callbacks, ChangesDuringInvokeTakeEffectSafely) {
    Callbacks<int> list;
    std::vector<std::string> calls;
    Callbacks<int>::Id second = 0;
    list.Subscribe([&](int v) {
        calls.push_back("first " + std::to_string(v));
        // Captured by reference, because second gets its id only after this callback is
        // subscribed.
        list.Unsubscribe(second);
        list.Subscribe([&](int) { calls.push_back("added"); });
    });
    second = list.Subscribe([&](int) { calls.push_back("second"); });
    // The first callback removes the second before its turn, so it is not called, and adds one
    // that has to wait for a later Invoke. The size is then 2: the first and the added one.
    list.Invoke(1);
    EXPECT_EQ(calls, std::vector<std::string>{"first 1"});
    EXPECT_EQ(list.size(), 2u);
    list.Clear();
    list.Invoke(2);
    EXPECT_EQ(calls.size(), 1u);
}
