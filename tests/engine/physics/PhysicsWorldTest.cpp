/*
 * Checks spatial queries against scenes whose answers can be worked out by hand. A test places
 * named boxes, spheres or a capsule in a new world, takes a step or a sync where the colliders'
 * state has to be refreshed, then compares rays and overlaps with known distances, normals and
 * names. Results are mostly reduced to object names, so a single comparison covers which colliders
 * were found and in what order. Two parameterised suites run one scene or one shape check over a
 * table of cases. The later tests compare the callback form of the ray query with the list form,
 * and check where a walk ends.
 */
#include <algorithm>
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "support/PhysicsTestWorld.h"

using namespace engine;

namespace {

using Opt = PhysicsTestWorld::Options;

// Keeps the order of the hits and any duplicates, so comparing the result with a list also checks
// sorting and that nothing was reported twice.
std::vector<std::string> Names(const std::vector<RaycastHit>& hits) {
    std::vector<std::string> names;
    for (const RaycastHit& h : hits) {
        names.push_back(h.sceneObject->name);
    }
    return names;
}

// Same reduction for overlap results, which come as colliders and reach the name through their
// owning object.
std::vector<std::string> Names(const std::vector<Collider*>& colliders) {
    std::vector<std::string> names;
    for (const Collider* c : colliders) {
        names.push_back(c->sceneObject().name);
    }
    return names;
}

// Compares component by component, so the tolerance bounds each axis separately and not the length
// of the difference. A failure is recorded but does not end the test.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// GoogleTest builds a new fixture for each test, so colliders and layer settings never carry over
// and object names can be reused.
class PhysicsWorldTest : public ::testing::Test {
protected:
    PhysicsTestWorld world;
};

} // namespace

TEST_F(PhysicsWorldTest, RayThroughTwoWallsReportsBothNearestFirst) {
    world.Floor();
    // Made far wall first, so creation order is not what sorts them.
    auto& far = world.Box("far", {7.25f, 1.5f, 0}, {0.5f, 3, 4});
    // The near face is at 3.25 - 0.25 = 3, and that of the far wall at 7.25 - 0.25 = 7. These are
    // the distances expected below.
    auto& near = world.Box("near", {3.25f, 1.5f, 0}, {0.5f, 3, 4});
    // Distances are in world units whatever the length of the direction: the near wall must be
    // reported at 3, not at 1.5 multiples of a vector of length 2. The ray runs level at y = 1, so
    // the floor is not among the hits.
    const auto hits = world.physics.RaycastAll({0, 1, 0.5f}, {2, 0, 0}, 20.0f); // direction need not be unit
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].collider, &near);
    EXPECT_NEAR(hits[0].distance, 3.0f, 1e-3f);
    ExpectNear(hits[0].point, {3, 1, 0.5f});
    ExpectNear(hits[0].normal, {-1, 0, 0});
    EXPECT_EQ(hits[1].collider, &far);
    EXPECT_NEAR(hits[1].distance, 7.0f, 1e-3f);
    ExpectNear(hits[1].point, {7, 1, 0.5f});

    // The single-hit query has to agree with the first entry of the full list, here with a unit
    // direction.
    const auto nearest = world.physics.Raycast({0, 1, 0.5f}, {1, 0, 0}, 20.0f);
    ASSERT_TRUE(nearest.has_value());
    EXPECT_EQ(nearest->collider, &near);
    EXPECT_NEAR(nearest->distance, 3.0f, 1e-3f);
}

// One query against the fixed scene of the test below. The expected names are listed nearest
// first, and an empty list also means that the single-hit query returns no value.
struct RayCase {
    const char* name;
    glm::vec3 direction;
    float maxDistance;
    std::uint32_t layerMask;
    bool hitTriggers;
    std::vector<std::string> expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// RayCase. It makes failure messages show the case name.
void PrintTo(const RayCase& c, std::ostream* os) {
    *os << c.name;
}

class PhysicsRayFilter : public PhysicsWorldTest, public ::testing::WithParamInterface<RayCase> {};

TEST_P(PhysicsRayFilter, KeepsOnlyWhatTheRayMayHit) {
    // The options are given as static, trigger, layer. The boxes are 0.5 thick, so their near
    // faces are at x = 2.75, 4.75 and 6.75, in the order of their creation.
    world.Box("solid0", {3, 0, 0}, {0.5f, 2, 2}, {true, false, 0});
    world.Box("trigger0", {5, 0, 0}, {0.5f, 2, 2}, {true, true, 0});
    world.Box("solid2", {7, 0, 0}, {0.5f, 2, 2}, {true, false, 2});
    const RayCase& c = GetParam();
    // Both queries get the same arguments, so the layer mask and the trigger flag must filter them
    // alike. If the nearest collider is filtered out, the single-hit query has to go on to the
    // next one instead of reporting nothing.
    EXPECT_EQ(Names(world.physics.RaycastAll({0, 0, 0}, c.direction, c.maxDistance, c.layerMask, c.hitTriggers)),
              c.expected);
    const auto nearest = world.physics.Raycast({0, 0, 0}, c.direction, c.maxDistance, c.layerMask, c.hitTriggers);
    // Fatal on a mismatch, because the check below reads the front of the expected list, which
    // must not be empty when there is a hit.
    ASSERT_EQ(nearest.has_value(), !c.expected.empty());
    if (nearest) {
        EXPECT_EQ(nearest->sceneObject->name, c.expected.front());
    }
}

// A mask has one bit per layer, so 1u << 2 keeps layer 2 alone. The ray of length 4 reaches the
// face at 2.75 but not the one at 4.75. A zero direction or a zero length is accepted and finds
// nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, PhysicsRayFilter,
    ::testing::Values(RayCase{"Everything", {1, 0, 0}, 20, 0xFFFFFFFF, true, {"solid0", "trigger0", "solid2"}},
                      RayCase{"NoTriggers", {1, 0, 0}, 20, 0xFFFFFFFF, false, {"solid0", "solid2"}},
                      RayCase{"Layer2Only", {1, 0, 0}, 20, 1u << 2, true, {"solid2"}},
                      RayCase{"Layer0NoTriggers", {1, 0, 0}, 20, 1u << 0, false, {"solid0"}},
                      RayCase{"ShortRay", {1, 0, 0}, 4, 0xFFFFFFFF, true, {"solid0"}},
                      RayCase{"Backwards", {-1, 0, 0}, 20, 0xFFFFFFFF, true, {}},
                      RayCase{"ZeroDirection", {0, 0, 0}, 20, 0xFFFFFFFF, true, {}},
                      RayCase{"ZeroDistance", {1, 0, 0}, 0, 0xFFFFFFFF, true, {}}),
    [](const ::testing::TestParamInfo<RayCase>& info) { return std::string(info.param.name); });

// The callback adds a collider to the object it is given and sets its size. Scale and Euler angles
// in degrees are applied to the object beforehand, and the expected bounds are in world space.
struct ShapeCase {
    const char* name;
    std::function<Collider&(SceneObject&)> add;
    glm::vec3 scale;
    glm::vec3 euler;
    Bounds expected; // object at the origin
};

void PrintTo(const ShapeCase& c, std::ostream* os) {
    *os << c.name;
}

class PhysicsShape : public PhysicsWorldTest, public ::testing::WithParamInterface<ShapeCase> {};

// The bounds are worked out on our side, the ray hits by Bullet's shape: both must follow the
// object's scale and rotation the same way.
TEST_P(PhysicsShape, FollowsScaleAndRotation) {
    const ShapeCase& c = GetParam();
    SceneObject& o = CreateObject("shape");
    o.transform().SetLocalScale(c.scale);
    o.transform().SetEulerAngles(c.euler);
    Collider& collider = c.add(o);
    // Static colliders do not follow later changes of their transform, so the shape is made
    // movable before the step that has to pick up its sizes.
    collider.isStatic = false;
    world.Step(); // sizes set after enabling are picked up by the sync
    const Bounds b = collider.worldBounds();
    ExpectNear(b.min, c.expected.min);
    ExpectNear(b.max, c.expected.max);
    // Drops a ray through the middle of the expected bounds. This works for all the shapes in the
    // table because each has its highest point on that line. For the offset box the ray falls at x
    // = 2 and must stop at y = 1.
    const auto top = world.physics.Raycast({c.expected.center().x, 50, c.expected.center().z}, {0, -1, 0}, 100);
    ASSERT_TRUE(top.has_value());
    EXPECT_NEAR(top->point.y, c.expected.max.y, 1e-3f);
    // Same idea from the +x side, which catches a shape that has the right height but was scaled
    // or turned wrongly along x.
    const auto side = world.physics.Raycast({50, c.expected.center().y, c.expected.center().z}, {-1, 0, 0}, 100);
    ASSERT_TRUE(side.has_value());
    EXPECT_NEAR(side->point.x, c.expected.max.x, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Shapes, PhysicsShape,
                         ::testing::Values(ShapeCase{"BoxScaledAndOffset",
                                                     [](SceneObject& o) -> Collider& {
                                                         auto& b = o.AddComponent<BoxCollider>();
                                                         // The x scale of 2 doubles both the size and the
                                                         // offset: the centre moves to x = 2 and the half
                                                         // width becomes 1, giving 1 to 3.
                                                         b.size = {1, 2, 3};
                                                         b.center = {1, 0, 0};
                                                         return b;
                                                     },
                                                     {2, 1, 1},
                                                     {0, 0, 0},
                                                     {{1, -1, -1.5f}, {3, 1, 1.5f}}},
                                           ShapeCase{"BoxTurnedAboutY",
                                                     [](SceneObject& o) -> Collider& {
                                                         auto& b = o.AddComponent<BoxCollider>();
                                                         // A quarter turn about y swaps the x and z extents,
                                                         // so the half sizes 2 and 1 end up as 1 along x and
                                                         // 2 along z.
                                                         b.size = {4, 1, 2};
                                                         return b;
                                                     },
                                                     {1, 1, 1},
                                                     {0, 90, 0},
                                                     {{-1, -0.5f, -2}, {1, 0.5f, 2}}},
                                           ShapeCase{"SphereTakesTheLargestScale",
                                                     [](SceneObject& o) -> Collider& {
                                                         auto& s = o.AddComponent<SphereCollider>();
                                                         // A sphere cannot be stretched, so it takes the
                                                         // largest scale by magnitude: |-3| = 3 gives a
                                                         // radius of 3 on all axes. The negative sign must
                                                         // not turn the radius negative.
                                                         s.radius = 1;
                                                         return s;
                                                     },
                                                     {1, -3, 2},
                                                     {0, 0, 0},
                                                     {{-3, -3, -3}, {3, 3, 3}}},
                                           ShapeCase{"CapsuleLyingAlongX",
                                                     [](SceneObject& o) -> Collider& {
                                                         auto& c = o.AddComponent<CapsuleCollider>();
                                                         // The height includes the round ends and follows the
                                                         // y scale, so it stays 3. The radius takes the
                                                         // larger of the x and z scales, 0.5 * 2 = 1. Turned
                                                         // 90 degrees about z, the capsule reaches 1.5 along
                                                         // x and 1 along y and z.
                                                         c.radius = 0.5f;
                                                         c.height = 3;
                                                         return c;
                                                     },
                                                     {2, 1, 1},
                                                     {0, 0, 90},
                                                     {{-1.5f, -1, -1}, {1.5f, 1, 1}}}),
                         [](const ::testing::TestParamInfo<ShapeCase>& info) { return std::string(info.param.name); });

TEST_F(PhysicsWorldTest, MovedCollidersAreSeenAfterTheNextSyncButStaticOnesNever) {
    // Both boxes are 1 wide, so a ray from x = 0 meets them at 2.5 before the move and would meet
    // them at 5.5 after it. They sit 5 apart in z so that each ray sees one of them.
    auto& moving = world.Box("moving", {3, 0, 0}, glm::vec3(1), {false});
    auto& level = world.Box("level", {3, 0, 5}, glm::vec3(1), {true});
    moving.transform().SetPosition({6, 0, 0});
    level.transform().SetPosition({6, 0, 5});
    EXPECT_NEAR(world.physics.Raycast({0, 0, 0}, {1, 0, 0}, 20)->distance, 2.5f, 1e-3f); // not synced yet
    // A sync alone is enough to make queries see the new position; no simulation step is needed.
    world.physics.SyncColliders();
    EXPECT_NEAR(world.physics.Raycast({0, 0, 0}, {1, 0, 0}, 20)->distance, 5.5f, 1e-3f);
    world.Step();
    // Even a full step leaves the static box where it was registered, so its face is still found
    // at 2.5.
    EXPECT_NEAR(world.physics.Raycast({0, 0, 5}, {1, 0, 0}, 20)->distance, 2.5f, 1e-3f);
}

TEST_F(PhysicsWorldTest, OverlapSphereFindsWhatTouchesItInCreationOrder) {
    world.Box("wall", {3, 0, 0}, {1, 2, 2});                           // face at x = 2.5
    world.Sphere("ball", {-2, 0, 0}, 0.5f, {false});                   // reaches x = -1.5
    world.Box("zone", {0, 3, 0}, {1, 1, 1}, {true, true});             // bottom at y = 2.5
    world.Box("far", {0, 0, 4}, {1, 1, 1}, {true, false, 3});          // face at z = 3.5
    world.Box("inside", {0, 0, 0}, glm::vec3(0.2f), {true, false, 3}); // wholly inside the sphere
    // The queries run right after creation, without a step, and through a const reference.
    const PhysicsWorld& p = world.physics;
    // A radius of 2.6 just passes the faces at 2.5 but not the one at 3.5. The box wholly inside
    // counts too, although the sphere's surface does not cross it.
    EXPECT_EQ(Names(p.OverlapSphere({0, 0, 0}, 2.6f)), (std::vector<std::string>{"wall", "ball", "zone", "inside"}));
    EXPECT_EQ(Names(p.OverlapSphere({0, 0, 0}, 2.6f, 0xFFFFFFFF, false)),
              (std::vector<std::string>{"wall", "ball", "inside"}));
    EXPECT_EQ(Names(p.OverlapSphere({0, 0, 0}, 3.6f, 1u << 3)), (std::vector<std::string>{"far", "inside"}));
    // The ball's nearest point is 1.5 away, so a radius of 1.4 must leave it out. A test on bounds
    // or centres that is too generous would show here.
    EXPECT_EQ(Names(p.OverlapSphere({0, 0, 0}, 1.4f)), (std::vector<std::string>{"inside"}));
    EXPECT_TRUE(p.OverlapSphere({0, 0, 0}, -1.0f).empty());
}

TEST_F(PhysicsWorldTest, OverlapBoxFindsWhatTouchesTheTurnedBox) {
    // Turned 45 degrees about +y, the box's long side runs from (-1.41, -, 1.41) to (1.41, -, -1.41).
    const glm::quat turn = glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 1, 0));
    // The sizes passed to the query are half extents. This sphere lies about 1.7 from the centre
    // along the long axis, whose half length is 2, so it is inside.
    world.Sphere("along", {1.2f, 0, -1.2f}, 0.1f, {false});
    // It is about 1.7 away across the thin axis, where the box reaches 0.2 and the sphere adds
    // 0.1. Finding it would mean that only axis-aligned bounds were compared.
    world.Sphere("across", {1.2f, 0, 1.2f}, 0.1f, {false}); // inside the box's axis-aligned bounds only
    world.Box("zone", {-1.2f, 0, 1.2f}, glm::vec3(0.2f), {true, true});
    world.Box("wall", {0, 0, 0.6f}, {4, 2, 0.5f}); // static: the far end of the turned box reaches into it
    world.Step();
    const PhysicsWorld& p = world.physics;
    EXPECT_EQ(Names(p.OverlapBox({0, 0, 0}, {2, 1, 0.2f}, turn)), (std::vector<std::string>{"along", "zone", "wall"}));
    EXPECT_EQ(Names(p.OverlapBox({0, 0, 0}, {2, 1, 0.2f}, turn, 0xFFFFFFFF, false)),
              (std::vector<std::string>{"along", "wall"}));
    // The unturned box is a thin strip within 0.1 of z = 0. The wall begins at z = 0.35 and the
    // others lie further out, so the earlier hits depend on the rotation.
    EXPECT_EQ(Names(p.OverlapBox({0, 0, 0}, {2, 1, 0.1f}, glm::quat(1, 0, 0, 0))), (std::vector<std::string>{}));
    EXPECT_TRUE(p.OverlapBox({0, 0, 0}, {-1, 1, 1}, turn).empty());
}

// Uses a plain world instead of the fixture, since the fixture already brings a physics world with
// it.
TEST(PhysicsWorldRules, ColliderEnabledWithNoWorldStaysOutAndSaysSoOnce) {
    TestWorld bare;
    // The capture has to exist before the colliders are added, because the error is logged as they
    // are enabled. Two colliders must still give one message.
    LogCapture log;
    auto& a = CreateObject("a").AddComponent<SphereCollider>();
    CreateObject("b").AddComponent<SphereCollider>();
    EXPECT_EQ(log.Count(LogLevel::Error, "no PhysicsWorld"), 1);
    PhysicsWorld physics;
    bare.engine.AddSystem(physics);
    // Adding the system later does not gather colliders that were enabled before it. They have to
    // be enabled again to register, so only the first one is counted at the end.
    EXPECT_EQ(physics.colliderCount(), 0u);
    a.SetEnabled(false);
    a.SetEnabled(true);
    EXPECT_EQ(physics.colliderCount(), 1u);
}

TEST_F(PhysicsWorldTest, RaysFindBoxesTurnedBoxesSpheresAndCapsulesExactlyAndMissTheOneTheyStartIn) {
    world.Floor();
    world.Box("wall", {3, 1.5f, 0}, {0.5f, 3, 4});
    world.Box("turned", {6, 1, 1}, {1, 2, 1}, Opt{true, false, 0, {0, 40, 0}});
    world.Sphere("ball", {9, 1, 0}, 0.6f, Opt{false, true});
    world.Mover("pole", {12, 0, 0.2f}); // a capsule
    world.Step();
    struct Hit {
        const char* name;
        float distance;
        glm::vec3 normal;
    };
    // Distances are measured along the ray in world units. In the second row the direction has
    // length 1.00065, so the wall face at x = 2.75 is reached at 2.75 * 1.00065 = 2.7518. The pole
    // in the first row is 0.2 off the ray with a radius of 0.5, so it is met sqrt(0.25 - 0.04) =
    // 0.4583 before x = 12, at 11.5417.
    const struct {
        glm::vec3 origin, direction;
        std::vector<Hit> hits; // nearest first
    } rays[] = {
        {{0, 1, 0}, {1, 0, 0}, {{"wall", 2.75f, {-1, 0, 0}}, {"ball", 8.4f, {-1, 0, 0}}, {"pole", 11.5417f, {-0.917f, 0, -0.4f}}}},
        {{0, 1, 0.4f}, {1, 0.02f, 0.03f}, {{"wall", 2.7518f, {-1, 0, 0}}, {"turned", 5.736f, {-0.643f, 0, -0.766f}}}},
        {{14, 1.2f, 0}, {-1, 0, 0}, {{"pole", 1.5417f, {0.917f, 0, -0.4f}}, {"ball", 4.4343f, {0.943f, 0.333f, 0}}, {"wall", 10.75f, {1, 0, 0}}}},
        {{6, 5, 1}, {0, -1, 0}, {{"turned", 3, {0, 1, 0}}, {"floor", 5, {0, 1, 0}}}},
        {{0, 0.5f, 5}, {1, 0, -0.4f}, {{"pole", 12.4244f, {-0.928f, 0, 0.371f}}}},
        // Started inside the wall, the ball and the pole: each is not found.
        {{3, 1, 0}, {1, 0, 0}, {{"ball", 5.4f, {-1, 0, 0}}, {"pole", 8.5417f, {-0.917f, 0, -0.4f}}}},
        {{9, 1, 0}, {1, 0, 0}, {{"pole", 2.5417f, {-0.917f, 0, -0.4f}}}},
        {{12, 1, 0.2f}, {-1, 0, 0}, {{"ball", 2.4343f, {0.943f, 0, 0.333f}}, {"wall", 8.75f, {1, 0, 0}}}},
    };
    for (const auto& ray : rays) {
        std::vector<RaycastHit> each;
        // Returning true asks the walk to go on, so all hits along the ray are collected.
        world.physics.RaycastEach(ray.origin, ray.direction, 30.0f, [&](const RaycastHit& h) {
            each.push_back(h);
            return true;
        });
        // The callback form is not relied on to deliver hits by distance, so they are sorted
        // before being compared with the table.
        std::sort(each.begin(), each.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
        const auto all = world.physics.RaycastAll(ray.origin, ray.direction, 30.0f);
        // Both forms must give the same hits. as_const gives the two pointers the same type, which
        // the braced list needs.
        for (const std::vector<RaycastHit>* found : {&std::as_const(each), &all}) {
            // Fatal, because the loop below indexes the hits by the length of the expected list.
            ASSERT_EQ(found->size(), ray.hits.size()) << ray.origin.x << "," << ray.origin.z;
            for (std::size_t i = 0; i < ray.hits.size(); ++i) {
                EXPECT_EQ((*found)[i].sceneObject->name, ray.hits[i].name);
                EXPECT_NEAR((*found)[i].distance, ray.hits[i].distance, 2e-3f) << ray.hits[i].name;
                ExpectNear((*found)[i].normal, ray.hits[i].normal, 2e-3f);
            }
        }
    }
    int visits = 0;
    // This ray passes through several colliders, but the first false ends the walk. The return
    // value counts the hits handed to the callback, including the one that stopped it.
    const std::size_t given = world.physics.RaycastEach({0, 1, 0}, {1, 0, 0}, 30.0f, [&](const RaycastHit&) {
        ++visits;
        return false;
    });
    EXPECT_EQ(visits, 1);
    EXPECT_EQ(given, 1u);
}

// The broadphase walk covers the whole ray and no more, whatever its length: a short ray still
// finds a wall near its end, and no ray finds one just past its end.
TEST_F(PhysicsWorldTest, RaysOfAnyLengthFindWallsUpToTheirEndAndNoneBeyond) {
    const float lengths[] = {0.05f, 0.3f, 0.9f, 1.0f, 4.0f, 60.0f};
    // One row per length, far apart: a wall whose face is at 90 % of the ray, another at 110 %.
    for (std::size_t i = 0; i < std::size(lengths); ++i) {
        const float z = 10.0f * static_cast<float>(i);
        // The wall is 0.1 thick, so adding 0.05 to its centre puts the near face exactly at 90 %
        // of the length: for 4 that is 3.6, and the other wall's face is at 4.4.
        world.Box("near", {0.9f * lengths[i] + 0.05f, 1, z}, {0.1f, 2, 2});
        world.Box("beyond", {1.1f * lengths[i] + 0.05f, 1, z + 5}, {0.1f, 2, 2});
    }
    world.Step();
    for (std::size_t i = 0; i < std::size(lengths); ++i) {
        const float z = 10.0f * static_cast<float>(i);
        const auto hits = world.physics.RaycastAll({0, 1, z}, {2, 0, 0}, lengths[i]);
        ASSERT_EQ(Names(hits), std::vector<std::string>{"near"}) << "ray of " << lengths[i] << " m";
        EXPECT_NEAR(hits[0].distance, 0.9f * lengths[i], 1e-4f) << lengths[i];
        // The direction has length 2, so using it unnormalised would stretch the ray of 4 to 8 and
        // wrongly reach the wall at 4.4.
        EXPECT_TRUE(world.physics.RaycastAll({0, 1, z + 5}, {2, 0, 0}, lengths[i]).empty()) << lengths[i];
    }
}

// The broadphase moves colliders that stay put into a tree of their own after a few steps; rays
// see them there as well as the moving ones, whether the walk stops at the first hit or not.
TEST_F(PhysicsWorldTest, RaysFindCollidersLongAtRestAndMovingOnes) {
    world.Box("wall", {5, 1, 0}, {1, 2, 4});
    auto& ball = world.Sphere("ball", {2, 1, 0}, 0.5f, Opt{false, true});
    // Both colliders stay put for these steps, which gives the broadphase time to treat them as
    // resting.
    for (int i = 0; i < 20; ++i) {
        world.Step();
    }
    // Moves the ball alone, so the next queries need the wall from the resting tree and the ball
    // from among the moving ones.
    ball.transform().SetPosition({3, 1, 0});
    world.Step();
    EXPECT_EQ(Names(world.physics.RaycastAll({0, 1, 0}, {1, 0, 0}, 20.0f)), (std::vector<std::string>{"ball", "wall"}));
    for (const char* first : {"ball", "wall"}) {
        std::vector<std::string> seen;
        world.physics.RaycastEach({0, 1, 0}, {1, 0, 0}, 20.0f, [&](const RaycastHit& hit) {
            seen.push_back(hit.sceneObject->name);
            return hit.sceneObject->name != first;
        });
        // The two colliders may be visited in either order, so the list may hold one or two names.
        // What matters is that nothing follows the hit for which the callback returned false.
        EXPECT_EQ(seen.back(), first) << "the walk stops at the hit its caller is done with";
        EXPECT_TRUE(std::find(seen.begin(), seen.end(), std::string(first)) != seen.end());
    }
}
