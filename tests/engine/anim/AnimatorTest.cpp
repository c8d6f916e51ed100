#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

using Type = AnimatorParameterType;

// idle -Run-> run (from anywhere), run -Jump-> jump, run -!Moving-> idle, hit plays once then idle.
std::shared_ptr<const AnimatorController> Controller() {
    return AnimatorController::Builder()
        .Parameter("Run", Type::Trigger)
        .Parameter("Jump", Type::Trigger)
        .Parameter("Hit", Type::Trigger)
        .Parameter("Moving", Type::Bool)
        .State("idle", {"Idle", 1.0f, true})
        .State("run", {"Run", 0.6f, true})
        .State("jump", {"Jump", 0.4f, true})
        .State("hit", {"Hit", 0.5f, false})
        .OnTrigger(AnimatorController::ANY_STATE, "run", "Run")
        .OnTrigger(AnimatorController::ANY_STATE, "hit", "Hit")
        .OnTrigger("run", "jump", "Jump")
        .OnBool("run", "idle", "Moving", false)
        .OnClipEnd("hit", "idle")
        .Build();
}

class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override { animator.runtimeAnimatorController = Controller(); }

    TestWorld world;
    Animator& animator = CreateObject("body").AddComponent<Animator>();
};

} // namespace

TEST_F(AnimatorTest, TriggersWaitForTheirTransitionAndAreUsedUpByIt) {
    EXPECT_EQ(animator.currentStateName(), "idle");
    animator.SetBool("Moving", true);
    animator.SetTrigger("Jump"); // no way from idle: waits
    world.Frames(3);
    EXPECT_EQ(animator.currentStateName(), "idle");
    EXPECT_TRUE(animator.IsTriggerSet("Jump"));

    animator.SetTrigger("Run");
    world.Frame();
    EXPECT_EQ(animator.currentStateName(), "run") << "one transition a frame, any-state ones first";
    EXPECT_FALSE(animator.IsTriggerSet("Run"));
    EXPECT_TRUE(animator.IsTriggerSet("Jump"));
    world.Frame();
    EXPECT_EQ(animator.currentStateName(), "jump");
    EXPECT_FALSE(animator.IsTriggerSet("Jump"));

    animator.SetTrigger("Run");
    world.Frames(10);
    const float played = animator.stateTime();
    EXPECT_NEAR(played, 9 * TestWorld::FRAME, 1e-4f) << "the state begins at 0 in the frame it is entered";
    animator.SetTrigger("Run"); // already there: used up, no restart
    world.Frame();
    EXPECT_FALSE(animator.IsTriggerSet("Run"));
    EXPECT_GT(animator.stateTime(), played);

    animator.SetBool("Moving", false);
    world.Frame();
    EXPECT_EQ(animator.currentStateName(), "idle");
}

TEST_F(AnimatorTest, OneShotClipReturnsToItsStateWhenItEnds) {
    animator.SetTrigger("Hit");
    world.Frame();
    ASSERT_EQ(animator.currentStateName(), "hit");
    world.Step(0.45f);
    EXPECT_EQ(animator.currentStateName(), "hit");
    world.Step(0.1f);
    EXPECT_EQ(animator.currentStateName(), "idle");
    EXPECT_LT(animator.stateTime(), 0.1f);
}

TEST_F(AnimatorTest, SwappingTheControllerStartsOverWithClearedParameters) {
    animator.SetTrigger("Run");
    world.Frame();
    animator.SetTrigger("Jump");
    animator.runtimeAnimatorController = Controller();
    EXPECT_EQ(animator.currentStateName(), "idle");
    EXPECT_FALSE(animator.IsTriggerSet("Jump"));
    EXPECT_EQ(animator.stateTime(), 0.0f);
}

TEST_F(AnimatorTest, UnknownOrMistypedNamesWarnOnceAndChangeNothing) {
    const std::vector<std::pair<const char*, std::function<void()>>> calls = {
        {"Fly", [&] { animator.SetTrigger("Fly"); }},
        {"Swim", [&] { animator.ResetTrigger("Swim"); }},
        {"Moving", [&] { EXPECT_FALSE(animator.IsTriggerSet("Moving")); }},
        {"Run", [&] { animator.SetBool("Run", true); }},
        {"Jump", [&] { EXPECT_FALSE(animator.GetBool("Jump")); }},
        {"Speed", [&] { animator.SetFloat("Speed", 2.0f); }},
    };
    for (const auto& [name, call] : calls) {
        LogCapture log;
        call();
        call();
        EXPECT_EQ(log.Count(LogLevel::Warning, name), 1) << name;
    }
    EXPECT_FALSE(animator.IsTriggerSet("Run")) << "a mistyped set leaves the real parameter alone";
    world.Frame();
    EXPECT_EQ(animator.currentStateName(), "idle");

    LogCapture log;
    animator.runtimeAnimatorController.reset();
    animator.SetTrigger("Run");
    animator.SetBool("Moving", true);
    world.Frame();
    EXPECT_TRUE(animator.parameters().empty());
    EXPECT_TRUE(animator.clips().empty());
    EXPECT_EQ(animator.currentStateName(), "");
    EXPECT_TRUE(log.lines().empty()) << "without a controller calls are ignored quietly";
}

TEST(AnimatorControllerBuilder, RefusesControllersThatCannotRun) {
    using Builder = AnimatorController::Builder;
    auto base = [] { return Builder().Parameter("Go", Type::Trigger).Parameter("On", Type::Bool).State("a", {}); };
    const std::vector<std::pair<const char*, std::function<Builder()>>> cases = {
        {"no states", [] { return Builder(); }},
        {"unknown target state", [&] { return base().OnTrigger("a", "b", "Go"); }},
        {"unknown source state", [&] { return base().OnClipEnd("b", "a"); }},
        {"unknown trigger", [&] { return base().OnTrigger("a", "a", "Stop"); }},
        {"bool used as trigger", [&] { return base().OnTrigger("a", "a", "On"); }},
        {"trigger used as bool", [&] { return base().OnBool("a", "a", "Go", true); }},
        {"clip end from any state", [&] { return base().OnClipEnd(AnimatorController::ANY_STATE, "a"); }},
        {"duplicate state", [&] { return base().State("a", {}); }},
        {"duplicate parameter", [&] { return base().Parameter("Go", Type::Bool); }},
        {"unknown entry", [&] { return base().Entry("b"); }},
    };
    for (const auto& [what, make] : cases) {
        EXPECT_THROW(make().Build(), std::invalid_argument) << what;
    }
    EXPECT_EQ(base().State("b", {}).Entry("b").Build()->entryState(), 1);
}
