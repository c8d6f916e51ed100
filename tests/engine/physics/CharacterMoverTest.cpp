/*
 * Tests CharacterMover by moving it through small worlds of boxes and checking where it stops,
 * whether it is grounded and what it reports touching. Most tests build a floor and obstacles, add
 * a mover slightly above the ground, let it settle, then drive it with Walk or direct Move calls.
 * Move takes a displacement, not a velocity, so speeds are multiplied by kDt first. Climbing and
 * fast movement are parameterised, one test body running over a table of cases.
 */
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <ostream>
#include <string>

#include "support/PhysicsTestWorld.h"

using namespace engine;

namespace {

constexpr float kDt = 1.0f / 60.0f;

class HitCounter : public Component {
public:
    std::map<std::string, int> hits;
    int enters = 0;
    // Counted by the other object's name, so a collider reported twice in one Move shows up as 2.
    // The counts build up over moves until a test clears them.
    void OnMoverHit(Collider& hit) override { ++hits[hit.sceneObject().name]; }
    void OnTriggerEnter(Collider&) override { ++enters; }
};

class CharacterMoverTest : public ::testing::Test {
protected:
    // Walks along +z at `speed` for `seconds`, with the caller-side gravity a game would apply.
    void Walk(CharacterMover& mover, float speed, float seconds) {
        float fall = 0.0f;
        // Adding a half rounds to the nearest step. 0.6 s is 36 moves, but a quotient just under
        // 36 would otherwise be cut to 35.
        for (int i = 0; i < static_cast<int>(seconds / kDt + 0.5f); ++i) {
            // isGrounded reflects the previous Move. On the ground the fall speed is held at -1, a
            // light push that keeps contact. In the air it grows by a third of a unit per second
            // each step.
            fall = mover.isGrounded() ? -1.0f : fall - 20.0f * kDt;
            mover.Move(glm::vec3(0.0f, fall, speed) * kDt);
        }
    }
    // Lets the mover come to rest on what is under it.
    void Settle(CharacterMover& mover) {
        // Descends at most 6 units and gives up silently, so tests that depend on the landing
        // assert it themselves.
        for (int i = 0; i < 60 && !mover.isGrounded(); ++i) {
            mover.Move({0.0f, -0.1f, 0.0f});
        }
    }
    // The mover's origin is at its base, so its height is that of the feet.
    float Feet(const CharacterMover& mover) const { return mover.transform().position().y; }

    PhysicsTestWorld world;
};

void Stairs(PhysicsTestWorld& w) {
    // Step i has its front face at z = 2 + 0.4i and its top at 0.25(i + 1), ending at 1.5 from z =
    // 4. Each box is 10 deep, so the steps overlap and leave no gaps.
    for (int i = 0; i < 6; ++i) {
        const float top = 0.25f * static_cast<float>(i + 1);
        w.Box("step", {0, top * 0.5f, 2.0f + 0.4f * static_cast<float>(i) + 5.0f}, {4, top, 10});
    }
}

// A slab tilted about x whose top surface starts at z = 2, y = 0 and rises to `top`.
void Ramp(PhysicsTestWorld& w, float degrees, float top) {
    const float rad = glm::radians(degrees);
    // The slope length that gives the wanted rise: 1.5 at 30 degrees needs 3. The angle must be
    // above 0, or the sine here and the tangent for the landing would divide by zero.
    const float length = top / std::sin(rad);
    const float thick = 0.5f;
    // Centre of the slab: half along the slope, half the thickness below its top face.
    const glm::vec3 along(0, std::sin(rad), std::cos(rad));
    const glm::vec3 below(0, -std::cos(rad), std::sin(rad));
    const glm::vec3 c = glm::vec3(0, 0, 2) + along * (length * 0.5f) + below * (thick * 0.5f);
    // A positive turn about x lowers the +z end, so the angle is negated to make the ramp rise
    // along +z.
    w.Box("ramp", c, {4, thick, length}, {true, false, 0, {-degrees, 0, 0}});
    // A landing at the top.
    w.Box("landing", {0, top * 0.5f, 2.0f + top / std::tan(rad) + 5.0f - 0.01f}, {4, top, 10});
}

} // namespace

TEST_F(CharacterMoverTest, RestsOnTheFloorWithoutSinking) {
    world.Floor();
    auto& mover = world.Mover("player", {0, 0.5f, 0});
    Settle(mover);
    ASSERT_TRUE(mover.isGrounded());
    const float rest = Feet(mover);
    EXPECT_NEAR(rest, mover.skinWidth, 0.01f);
    // The 200 pushes add up to 0.4, and the tolerance below is half of a single push, so even one
    // that leaked through would show.
    for (int i = 0; i < 200; ++i) {
        const CollisionFlags flags = mover.Move({0.0f, -0.002f, 0.0f});
        ASSERT_TRUE(mover.isGrounded()) << "frame " << i;
        ASSERT_TRUE(flags & CollisionFlags::Below);
    }
    EXPECT_NEAR(Feet(mover), rest, 1e-3f);
}

TEST_F(CharacterMoverTest, SlidesAlongAWallKeepingTheAlongWallPart) {
    world.Floor();
    world.Box("wall", {2.25f, 1.5f, 0}, {0.5f, 3, 40});
    auto& mover = world.Mover("player", {0, 0.5f, 0});
    Settle(mover);
    // Diagonally into the wall: x is stopped by it, z goes on.
    CollisionFlags flags = CollisionFlags::None;
    // 60 frames at 4 units a second would carry the mover 4 along each axis. z must get all of it,
    // while x stops short of the wall's face at 2.
    for (int i = 0; i < 60; ++i) {
        flags = mover.Move(glm::vec3(4.0f, -1.0f, 4.0f) * kDt);
    }
    const glm::vec3 p = mover.transform().position();
    EXPECT_NEAR(p.x, 2.0f - mover.radius - mover.skinWidth, 0.01f);
    EXPECT_NEAR(p.z, 4.0f, 0.01f);
    EXPECT_TRUE(flags & CollisionFlags::Sides);
    EXPECT_TRUE(mover.isGrounded());
}

struct ClimbCase {
    const char* name;
    std::function<void(PhysicsTestWorld&)> build; // geometry starting at z = 2, rising along +z
    bool climbs;
    // Read only when climbs is true; refused cases are checked against the floor instead.
    float topHeight;
};

void PrintTo(const ClimbCase& c, std::ostream* os) {
    *os << c.name;
}

class CharacterMoverClimb : public CharacterMoverTest, public ::testing::WithParamInterface<ClimbCase> {};

TEST_P(CharacterMoverClimb, ClimbsOnlyStepsAndSlopesWithinItsLimits) {
    world.Floor();
    GetParam().build(world);
    auto& mover = world.Mover("player", {0, 0.5f, 0});
    Settle(mover);
    // 180 moves cover up to 12 units, enough to pass the top of any climbable case (z = 4 for the
    // stairs, about 4.6 for the ramp) but not to walk off the far end, at z = 14 or beyond.
    Walk(mover, 4.0f, 3.0f);
    const float feet = Feet(mover);
    if (GetParam().climbs) {
        EXPECT_GT(feet, GetParam().topHeight - 0.05f);
        EXPECT_LT(feet, GetParam().topHeight + mover.skinWidth + 0.05f);
        EXPECT_GT(mover.transform().position().z, 6.0f);
    } else {
        // A refused obstacle must not be climbed even partly: the feet stay near the floor and the
        // mover stays in front of z = 2, where each obstacle starts.
        EXPECT_LT(feet, 0.15f);
        EXPECT_LT(mover.transform().position().z, 2.0f);
    }
    EXPECT_TRUE(mover.isGrounded());
}

// The last argument turns each case into part of its test's name, so case names must be unique and
// use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Geometry, CharacterMoverClimb,
    ::testing::Values(ClimbCase{"StairsOfQuarterSteps", Stairs, true, 1.5f},
                      ClimbCase{"Ramp30", [](PhysicsTestWorld& w) { Ramp(w, 30.0f, 1.5f); }, true, 1.5f},
                      ClimbCase{"Ramp60", [](PhysicsTestWorld& w) { Ramp(w, 60.0f, 2.0f); }, false, 0.0f},
                      ClimbCase{"Ledge06",
                                [](PhysicsTestWorld& w) {
                                    w.Box("ledge", {0, 0.3f, 7.0f}, {4, 0.6f, 10});
                                },
                                false, 0.0f}),
    [](const ::testing::TestParamInfo<ClimbCase>& info) { return std::string(info.param.name); });

struct TunnelCase {
    const char* name;
    glm::vec3 displacement;
    int moves;
};

void PrintTo(const TunnelCase& c, std::ostream* os) {
    *os << c.name;
}

class CharacterMoverTunnel : public CharacterMoverTest, public ::testing::WithParamInterface<TunnelCase> {};

// At 30 units a second each move is 0.5, more than the wall's 0.3 thickness, so looking for
// overlap only at the end of a move could miss the wall. The second case crosses it in a single
// move of 5.
TEST_P(CharacterMoverTunnel, StopsAtAThinWall) {
    world.Floor();
    world.Box("wall", {0, 1.5f, 1.5f}, {10, 3, 0.3f}); // faces at z = 1.35 and 1.65
    auto& mover = world.Mover("player", {0, 0.5f, 0});
    Settle(mover);
    for (int i = 0; i < GetParam().moves; ++i) {
        mover.Move(GetParam().displacement);
    }
    EXPECT_NEAR(mover.transform().position().z, 1.35f - mover.radius - mover.skinWidth, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Speeds, CharacterMoverTunnel,
                         ::testing::Values(TunnelCase{"ThirtyUnitsASecond", {0, -0.01f, 30.0f * kDt}, 10},
                                           TunnelCase{"FiveUnitsAtOnce", {0, 0, 5.0f}, 1}),
                         [](const ::testing::TestParamInfo<TunnelCase>& info) { return std::string(info.param.name); });

TEST_F(CharacterMoverTest, ReportsEachSolidColliderTouchedOncePerMoveAndPassesThroughTriggers) {
    world.Floor();
    world.Box("wall", {0, 1.5f, 1.5f}, {10, 3, 0.3f});
    auto& zone = world.Box("zone", {0, 1, 0.6f}, {4, 2, 0.4f}, {true, true});
    auto& zoneCounter = zone.sceneObject().AddComponent<HitCounter>();
    auto& mover = world.Mover("player", {0, 0.5f, 0});
    auto& counter = mover.sceneObject().AddComponent<HitCounter>();
    Settle(mover);
    // Settling has already recorded hits on the floor, so they are cleared to count a single Move.
    counter.hits.clear();
    mover.Move({0.3f, -0.01f, 5.0f}); // into the trigger, then the wall behind it, sliding along it
    EXPECT_EQ(counter.hits, (std::map<std::string, int>{{"floor", 1}, {"wall", 1}}));
    // Trigger entries are checked after a world step, and both the zone and the mover must be
    // told, once each.
    world.Step();
    EXPECT_EQ(zoneCounter.enters, 1);
    EXPECT_EQ(counter.enters, 1);
}

TEST_F(CharacterMoverTest, GoesThroughWhatItIgnoresUntilTheIgnoreIsLifted) {
    auto& floor = world.Floor();
    auto& wall = world.Box("wall", {0, 1.5f, 1.5f}, {10, 3, 0.3f}); // faces at z = 1.35 and 1.65
    auto& mover = world.Mover("player", {0, 0.5f, 0});
    Settle(mover);
    world.physics.IgnoreCollision(wall, mover);
    EXPECT_TRUE(world.physics.IgnoresCollision(mover, wall)) << "a pair is the same both ways";
    // 5 units a second for 0.6 s is 3 units, which ends well past the wall's far face at 1.65.
    Walk(mover, 5.0f, 0.6f);
    EXPECT_NEAR(mover.transform().position().z, 3.0f, 0.01f) << "through the ignored wall";
    EXPECT_TRUE(mover.isGrounded());
    EXPECT_TRUE(world.physics.Raycast({0, 1, 0}, {0, 0, 1}, 5).has_value()) << "rays still see it";

    // The pair is given in the opposite order from the first call, so lifting the ignore has to
    // work whichever way round it was set.
    world.physics.IgnoreCollision(mover, wall, false);
    Walk(mover, -5.0f, 0.6f);
    EXPECT_NEAR(mover.transform().position().z, 1.65f + mover.radius + mover.skinWidth, 0.01f) << "stopped again";

    // Nothing to stand on once the floor is ignored.
    world.physics.IgnoreCollision(floor, mover);
    // Walking at speed 0 leaves only gravity. With the first push at -1 and the speed growing
    // after that, 18 moves fall about 1.15, well beyond the 0.2 asked for.
    Walk(mover, 0.0f, 0.3f);
    EXPECT_FALSE(mover.isGrounded());
    EXPECT_LT(Feet(mover), -0.2f);
}

TEST_F(CharacterMoverTest, WalksDownStairsWithoutLeavingTheGround) {
    world.Floor();
    Stairs(world);
    auto& mover = world.Mover("player", {0, 2.0f, 8.0f});
    Settle(mover);
    ASSERT_NEAR(Feet(mover), 1.5f + mover.skinWidth, 0.01f);
    // 120 moves cover 8 units, from z = 8 down to the floor at z = 0. Each pushes down by only
    // 0.017 while a step drops 0.25, so the mover itself has to follow the stairs down to stay
    // grounded in every frame.
    for (int i = 0; i < 120; ++i) {
        mover.Move(glm::vec3(0.0f, -1.0f, -4.0f) * kDt); // a game's small push down while grounded
        ASSERT_TRUE(mover.isGrounded()) << "frame " << i << " at z = " << mover.transform().position().z;
    }
    EXPECT_NEAR(Feet(mover), mover.skinWidth, 0.01f);
}
