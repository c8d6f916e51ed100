/*
 * Checks when trigger events are sent, to whom and in what order. Recorder components attached to
 * the colliders' objects write each event as a line of text into a shared journal, and a test
 * steps the world and compares the whole journal with the expected lines. The cases cover crossing
 * a zone, the ways a contact can end, which kinds of collider pair up, and layer filtering. Others
 * change or reload the scene from inside a hook. The last suite also looks at Bullet's own pair
 * count, which the events cannot show.
 */
#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

#include "engine/physics/PhysicsWorldRaw.h"
#include "support/PhysicsTestWorld.h"

using namespace engine;

namespace {

// Shared by all recorders, so its order is the order of delivery across objects. It outlives a
// single test and therefore has to be cleared before the next one.
std::vector<std::string> journal;

// Writes "label.Enter(other)" and the like into the journal.
class TriggerRecorder : public Component {
public:
    std::string label;
    // Optional; runs after the enter has been noted, so the line is in the journal even if the
    // callback tears down the scene.
    std::function<void(Collider&)> onEnter;

    void OnTriggerEnter(Collider& other) override {
        Note("Enter", other);
        if (onEnter) {
            // Calling the member directly would destroy the running closure if the callback
            // cleared onEnter. With the copy, nothing here reads the recorder again after the call
            // starts, which matters when the callback reloads the scene.
            auto fn = onEnter; // may replace itself
            fn(other);
        }
    }
    void OnTriggerStay(Collider& other) override { Note("Stay", other); }
    void OnTriggerExit(Collider& other) override { Note("Exit", other); }

private:
    void Note(const char* hook, Collider& other) {
        journal.push_back(label + "." + hook + "(" + other.sceneObject().name + ")");
    }
};

// Attaches to the object, not to the collider, so one object can carry several recorders and they
// survive the removal of the collider alone. The returned reference lets a test set the hook or
// disable the component.
TriggerRecorder& Record(Collider& c, std::string label) {
    auto& r = c.sceneObject().AddComponent<TriggerRecorder>();
    r.label = std::move(label);
    return r;
}

using Opt = PhysicsTestWorld::Options;
// The options start with the static flag, followed by the trigger flag.
const Opt kStaticTrigger{true, true};
const Opt kMovingSolid{false, false};

class TriggerTest : public ::testing::Test {
protected:
    void SetUp() override { journal.clear(); }

    // A static trigger box of size 2 at the origin, and a moving ball overlapping it.
    void Overlapping() {
        // The box reaches from -1 to 1 and the ball from 0 to 1 along x, so they overlap from the
        // first step.
        zone = &world.Box("zone", {0, 0, 0}, glm::vec3(2.0f), kStaticTrigger);
        ball = &world.Sphere("ball", {0.5f, 0, 0}, 0.5f, kMovingSolid);
        Record(*zone, "zone");
        Record(*ball, "ball");
        world.Step();
        // The trigger's side hears the event first. The cases that build on this need the pair to
        // have entered already, and clearing the journal afterwards leaves them only what follows.
        ASSERT_EQ(journal, (std::vector<std::string>{"zone.Enter(ball)", "ball.Enter(zone)"}));
        journal.clear();
    }

    PhysicsTestWorld world;
    // Null until Overlapping has run.
    BoxCollider* zone = nullptr;
    SphereCollider* ball = nullptr;
};

} // namespace

TEST_F(TriggerTest, CrossingGivesOneEnterAStayEachStepInsideAndOneExit) {
    auto& zone = world.Box("zone", {0, 0, 0}, glm::vec3(2.0f), kStaticTrigger);
    // The start is chosen so that no step lands on the touching limit of 1.5: step 14 ends at -1.6
    // and step 15 at -1.35, then step 26 at 1.4 and step 27 at 1.65.
    auto& ball = world.Sphere("ball", {-5.1f, 0, 0}, 0.5f, kMovingSolid);
    Record(zone, "zone");
    Record(ball, "ball");
    std::vector<std::string> expected;
    for (int k = 1; k <= 40; ++k) {
        // The move comes before the step, so the event of step k belongs to the position reached
        // in step k.
        ball.transform().Translate({0.25f, 0, 0});
        world.Step();
        const float x = -5.1f + 0.25f * static_cast<float>(k);
        // Touching from x = -1.5 to 1.5 (half the box plus the radius): k = 15 .. 26.
        const char* hook = k == 15 ? "Enter" : (k > 15 && k <= 26) ? "Stay" : k == 27 ? "Exit" : nullptr;
        if (hook) {
            expected.push_back(std::string("zone.") + hook + "(ball)");
            expected.push_back(std::string("ball.") + hook + "(zone)");
        }
        // Compares the whole journal after each step, so a late, doubled or stray event is caught
        // at the step where it happens.
        ASSERT_EQ(journal, expected) << "after step " << k << " at x = " << x;
    }
}

// One way of ending an overlap that has already entered. The action runs between two steps.
struct EndCase {
    const char* name;
    std::function<void(BoxCollider& zone, SphereCollider& ball)> act;
    std::vector<std::string> expected; // from the action through three more steps
};

void PrintTo(const EndCase& c, std::ostream* os) {
    *os << c.name;
}

class TriggerEnd : public TriggerTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(TriggerEnd, ExitReachesTheSidesStillThereAndNothingFollows) {
    Overlapping();
    GetParam().act(*zone, *ball);
    // The first step, or the second for destruction, brings the exit. The remaining ones show that
    // no further event follows.
    world.Steps(4);
    EXPECT_EQ(journal, GetParam().expected);
}

// A destroyed object takes its recorder with it, and its side is silent already in the frame of
// the Destroy call, so only the other side gets the stay and the exit. Destroying just the
// collider leaves the recorder in place, and both sides are told.
INSTANTIATE_TEST_SUITE_P(
    Ways, TriggerEnd,
    ::testing::Values(EndCase{"DisableBall",
                              [](BoxCollider&, SphereCollider& b) { b.SetEnabled(false); },
                              {"zone.Exit(ball)", "ball.Exit(zone)"}},
                      EndCase{"DeactivateBall",
                              [](BoxCollider&, SphereCollider& b) { b.sceneObject().SetActive(false); },
                              {"zone.Exit(ball)", "ball.Exit(zone)"}},
                      EndCase{"DisableZone",
                              [](BoxCollider& z, SphereCollider&) { z.SetEnabled(false); },
                              {"zone.Exit(ball)", "ball.Exit(zone)"}},
                      // Destruction happens at the end of the frame, after that frame's step.
                      EndCase{"DestroyBallObject",
                              [](BoxCollider&, SphereCollider& b) { Destroy(b.sceneObject()); },
                              {"zone.Stay(ball)", "zone.Exit(ball)"}},
                      EndCase{"DestroyBallCollider",
                              [](BoxCollider&, SphereCollider& b) { Destroy(b); },
                              {"zone.Stay(ball)", "ball.Stay(zone)", "zone.Exit(ball)", "ball.Exit(zone)"}},
                      EndCase{"DestroyZoneObject",
                              [](BoxCollider& z, SphereCollider&) { Destroy(z.sceneObject()); },
                              {"ball.Stay(zone)", "ball.Exit(zone)"}},
                      EndCase{"MoveBallAway",
                              [](BoxCollider&, SphereCollider& b) {
                                  b.transform().SetPosition({5, 0, 0});
                              },
                              {"zone.Exit(ball)", "ball.Exit(zone)"}}),
    [](const ::testing::TestParamInfo<EndCase>& info) { return std::string(info.param.name); });

// Two overlapping colliders and the events expected from a single step. With sameObject set, the
// second one is added to the first one's object.
struct PairCase {
    const char* name;
    Opt a;
    Opt b;
    bool sameObject;
    std::vector<std::string> expected; // after one step
};

void PrintTo(const PairCase& c, std::ostream* os) {
    *os << c.name;
}

class TriggerPairs : public TriggerTest, public ::testing::WithParamInterface<PairCase> {};

TEST_P(TriggerPairs, FireOnlyWithATriggerAndSomethingMoving) {
    const PairCase& p = GetParam();
    auto& a = world.Box("a", {0, 0, 0}, glm::vec3(2.0f), p.a);
    Record(a, "a");
    if (p.sameObject) {
        // world.Sphere would make an object of its own, so here the collider is added directly and
        // its flags are copied by hand. The recorder on the shared object would note any event
        // from either collider.
        auto& b = a.sceneObject().AddComponent<SphereCollider>();
        b.isStatic = p.b.isStatic;
        b.isTrigger = p.b.isTrigger;
    } else {
        Record(world.Sphere("b", {0.5f, 0, 0}, 0.5f, p.b), "b");
    }
    world.Step();
    EXPECT_EQ(journal, p.expected);
}

// A pair needs at least one trigger and at least one collider that is not static. If just one of
// them is a trigger, its side is told first, even when it was created second; with two triggers
// the order of creation decides.
INSTANTIATE_TEST_SUITE_P(
    Kinds, TriggerPairs,
    ::testing::Values(
        PairCase{"StaticTriggerOnStaticSolid", {true, true}, {true, false}, false, {}},
        PairCase{"StaticTriggerOnStaticTrigger", {true, true}, {true, true}, false, {}},
        PairCase{"MovingSolidOnMovingSolid", {false, false}, {false, false}, false, {}},
        PairCase{"StaticTriggerOnMovingSolid", {true, true}, {false, false}, false, {"a.Enter(b)", "b.Enter(a)"}},
        PairCase{"StaticSolidOnMovingTrigger", {true, false}, {false, true}, false, {"b.Enter(a)", "a.Enter(b)"}},
        PairCase{"TwoTriggersOneMoving", {true, true}, {false, true}, false, {"a.Enter(b)", "b.Enter(a)"}},
        PairCase{"SameObject", {false, true}, {false, false}, true, {}}),
    [](const ::testing::TestParamInfo<PairCase>& info) { return std::string(info.param.name); });

TEST_F(TriggerTest, EveryComponentOnBothObjectsGetsTheOtherCollider) {
    auto& zone = world.Box("zone", {0, 0, 0}, glm::vec3(2.0f), kStaticTrigger);
    auto& ball = world.Sphere("ball", {0.5f, 0, 0}, 0.5f, kMovingSolid);
    // The recorders are added alternately to the two objects, so the expected order can only come
    // from grouping by object: the trigger's side first, then within an object in the order of
    // adding.
    Record(ball, "b1");
    Record(zone, "z1");
    Record(ball, "b2").SetEnabled(false); // disabled components hear trigger events too
    Record(zone, "z2");
    world.Step();
    EXPECT_EQ(journal,
              (std::vector<std::string>{"z1.Enter(ball)", "z2.Enter(ball)", "b1.Enter(zone)", "b2.Enter(zone)"}));
}

TEST_F(TriggerTest, HooksMayDisableAndDestroyWhatIsBeingDelivered) {
    auto& zone = world.Box("zone", {0, 0, 0}, glm::vec3(2.0f), kStaticTrigger);
    // All three balls overlap the zone at once, so the first step has three enters to deliver when
    // the hook interferes.
    auto& first = world.Sphere("first", {0.5f, 0, 0}, 0.5f, kMovingSolid);
    auto& second = world.Sphere("second", {-0.5f, 0, 0}, 0.5f, kMovingSolid);
    auto& third = world.Sphere("third", {0, 0.5f, 0}, 0.5f, kMovingSolid);
    auto& z = Record(zone, "zone");
    Record(first, "first");
    Record(second, "second");
    Record(third, "third");
    // On the first enter (pairs go in creation order): the zone turns itself off, which ends the
    // pair being delivered after both sides have had its enter; the second ball, whose enter is
    // still to come, is switched off and never hears of the zone; the third is destroyed.
    z.onEnter = [&](Collider&) {
        // Makes the hook run once. Clearing the member from within is possible because the
        // recorder runs a copy.
        z.onEnter = nullptr;
        zone.SetEnabled(false);
        second.SetEnabled(false);
        // The object lives until the end of the frame, but the zone is already off, so the third
        // ball gets no enter either.
        Destroy(third.sceneObject());
    };
    world.Steps(3);
    EXPECT_EQ(journal, (std::vector<std::string>{"zone.Enter(first)", "first.Enter(zone)", "zone.Exit(first)",
                                                 "first.Exit(zone)"}));
}

TEST_F(TriggerTest, ReloadingTheSceneFromAHookFreesEverythingSafely) {
    auto& zone = world.Box("zone", {0, 0, 0}, glm::vec3(2.0f), kStaticTrigger);
    Record(world.Sphere("first", {0.5f, 0, 0}, 0.5f, kMovingSolid), "first");
    Record(world.Sphere("second", {-0.5f, 0, 0}, 0.5f, kMovingSolid), "second");
    // The load happens at once, in the middle of delivery, so the objects of both sides are gone
    // when the hook returns. The first ball's own enter and the whole second pair must then be
    // dropped, leaving one line.
    Record(zone, "zone").onEnter = [&](Collider&) { world.engine.LoadSceneNow("Test"); };
    world.Steps(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"zone.Enter(first)"}));
    // The old colliders have left the physics world, and the reloaded scene brings none of its
    // own.
    EXPECT_EQ(world.physics.colliderCount(), 0u);
}

TEST_F(TriggerTest, LayerMatrixKeepsIgnoredLayersFromPairingAndFollowsALayerChange) {
    constexpr int kSense = 7, kRunner = 6;
    // Set with the layers in one order and read below in the other, since the matrix is symmetric.
    world.physics.SetLayerCollision(kSense, 0, false);
    EXPECT_FALSE(world.physics.LayersCollide(0, kSense)); // both ways
    EXPECT_TRUE(world.physics.LayersCollide(kSense, kRunner));

    auto& wall = world.Box("wall", {0, 0, 0}, glm::vec3(2.0f), {true, false, 0});
    auto& runner = world.Sphere("runner", {0.5f, 0, 0}, 0.5f, {false, false, kRunner});
    // With a radius of 3 the sensor covers both the wall and the runner, so the layers alone
    // decide which of them it notices. The wall and the runner overlap too, but neither is a
    // trigger.
    auto& sense = world.Sphere("sense", {0, 0, 0}, 3.0f, {false, true, kSense});
    Record(wall, "wall");
    Record(runner, "runner");
    Record(sense, "sense");
    world.Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"sense.Enter(runner)", "runner.Enter(sense)"}));

    // Moved onto the ignored layer, the runner leaves the sensor's notice.
    journal.clear();
    // Writing the field is enough; the next step picks it up. The two still overlap, so the exit
    // comes purely from the layer.
    runner.layer = 0;
    world.Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"sense.Exit(runner)", "runner.Exit(sense)"}));
}

TEST_F(TriggerTest, ChangingTheLayerMatrixBetweenStepsMakesAndBreaksPairsOfCollidersAtRest) {
    constexpr int kSense = 7, kRunner = 6;
    world.physics.SetLayerCollision(kSense, kRunner, false);
    auto& runner = world.Sphere("runner", {0.5f, 0, 0}, 0.5f, {false, false, kRunner});
    auto& sense = world.Sphere("sense", {0, 0, 0}, 3.0f, {false, true, kSense});
    Record(runner, "runner");
    Record(sense, "sense");
    // Several steps let both colliders settle, so the later change has to reach pairs that no
    // movement would cause to be looked at again.
    world.Steps(3);
    EXPECT_TRUE(journal.empty());

    // Neither moves: only the matrix says they now meet, and then that they no longer do.
    world.physics.SetLayerCollision(kSense, kRunner, true);
    world.Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"sense.Enter(runner)", "runner.Enter(sense)"}));
    journal.clear();
    // The layers are swapped compared with the call before, which must make no difference. The
    // existing overlap ends with a regular exit on both sides.
    world.physics.SetLayerCollision(kRunner, kSense, false);
    world.Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"sense.Exit(runner)", "runner.Exit(sense)"}));
}

namespace {

// A row of ten detection spheres that only look for runners, with a wall and a solid of the default
// layer at each (which the spheres ignore), and one runner crossing the row by steps of `step`.
class SensorRow : public TriggerTest, public ::testing::WithParamInterface<float> {
protected:
    static constexpr int kSense = 7, kRunner = 6;

    // Sensors are 2 apart, while a sensor and the runner touch within 0.6 + 0.3 = 0.9, so the
    // runner can be in contact with one sensor at a time. The runner starts at -4, clear of the
    // first one, and is the only object with a recorder, so the journal holds its side alone.
    void Build() {
        world.physics.SetLayerCollision(kSense, kSense, false);
        world.physics.SetLayerCollision(kSense, 0, false);
        for (int i = 0; i < 10; ++i) {
            const glm::vec3 at(2.0f * static_cast<float>(i), 0.0f, 0.0f);
            world.Sphere("s" + std::to_string(i), at, 0.6f, {false, true, kSense});
            world.Box("wall" + std::to_string(i), at, glm::vec3(0.2f), {true, false, 0});
            world.Sphere("solid" + std::to_string(i), at, 0.2f, {false, false, 0});
        }
        runner = &world.Sphere("runner", {-4.0f, 0.0f, 0.0f}, 0.3f, {false, false, kRunner});
        Record(*runner, "runner");
    }
    // Counts the pairs held by Bullet's broadphase. Pairs that overlap there without causing an
    // event never reach the journal, so this is the way to see them.
    std::size_t Pairs() const { return PhysicsWorldRaw::World(world.physics).getPairCache()->getNumOverlappingPairs(); }

    SphereCollider* runner = nullptr;
};

} // namespace

// Walking (its box kept for a few steps) and jumping (a new box each step) alike.
TEST_P(SensorRow, ARunnerCrossingMeetsEachSensorInTurnAndNothingElse) {
    Build();
    // The last sensor is at x = 18 and contact ends at 18.9, so going on to about 24 leaves the
    // runner well clear of the row.
    for (float x = -4.0f; x <= 24.0f; x += GetParam()) {
        runner->transform().SetPosition({x, 0.0f, 0.0f});
        world.Step();
    }
    std::vector<std::string> expected;
    for (int i = 0; i < 10; ++i) {
        const std::string s = "s" + std::to_string(i);
        // With a step of 2 the runner leaves one sensor and reaches the next in the same step, so
        // this order also requires exits to be delivered before enters.
        expected.insert(expected.end(), {"runner.Enter(" + s + ")", "runner.Exit(" + s + ")"});
    }
    std::vector<std::string> met;
    for (const std::string& line : journal) {
        // The number of stays depends on the step length: 0.1 gives many for each sensor and 2.0
        // gives none. Dropping them lets both runs share one expectation.
        if (line.find(".Stay(") == std::string::npos) {
            met.push_back(line);
        }
    }
    EXPECT_EQ(met, expected);
    // Far past the row, nothing of it is paired with the runner any more, and the spheres, walls
    // and solids never paired among themselves.
    EXPECT_EQ(Pairs(), 0u);
}

// The short step takes about 280 steps to cross the row, the long one 15, landing exactly on the
// centre of each sensor.
INSTANTIATE_TEST_SUITE_P(Steps, SensorRow, ::testing::Values(0.1f, 2.0f));
