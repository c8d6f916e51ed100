/*
 * Checks that a request to an animator control sets a trigger, clears the one asked for before,
 * and returns the length of the clip with the trigger's name. The trigger can be read at once, but
 * the state changes only when a frame runs, so the tests step the world before they look at it.
 * Further cases swap the controller, leave the animator out or destroy it midway. The last test
 * builds the whole player and compares each model's figure with its animator.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/CharacterFigure.h"
#include "game/player/AnimatorControllers.h"
#include "game/player/CamAnimatorControl.h"
#include "game/player/PlayerAnimatorControl.h"
#include "support/PlayerWorld.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

class AnimatorControlTest : public ::testing::Test {
protected:
    // An animator set up before the control wakes, as the player template does.
    PlayerAnimatorControl& Body(std::shared_ptr<const AnimatorController> controller) {
        // Lives until the function returns and holds back waking until then, so the controller is
        // in place when the control first looks for its parameters.
        ObjectBatch batch;
        SceneObject& o = CreateObject("body");
        o.AddComponent<Animator>().runtimeAnimatorController = std::move(controller);
        return o.AddComponent<PlayerAnimatorControl>();
    }

    // The test framework makes a new fixture for each test, so no object carries over from one to
    // the next.
    TestWorld world;
};

} // namespace

TEST_F(AnimatorControlTest, SetTriggerReturnsTheLengthOfTheClipOfThatName) {
    // "Jump" has a trigger but its clip is named otherwise.
    auto controller = AnimatorController::Builder()
                          .Parameter("Idle", AnimatorParameterType::Trigger)
                          .Parameter("Jump", AnimatorParameterType::Trigger)
                          .State("idle", {"Idle", 1.0f, true})
                          .State("jump", {"JumpUp", 0.7f, false})
                          .OnTrigger(AnimatorController::ANY_STATE, "jump", "Jump")
                          .Build();
    PlayerAnimatorControl& control = Body(controller);
    // The length is looked up by the trigger's name among the clips. No clip is called "Jump", so
    // the answer is 0, yet the trigger is still set.
    EXPECT_EQ(control.SetTrigger("Jump"), 0.0f);
    EXPECT_TRUE(control.animator->IsTriggerSet("Jump"));
    EXPECT_EQ(control.SetTrigger("Idle"), 1.0f);
    EXPECT_EQ(control.FindAnimation("JumpUp")->length, 0.7f);

    PlayerAnimatorControl& body = Body(AnimatorControllers::Character());
    struct Case {
        float (PlayerAnimatorControl::*play)();
        float length;
        const char* state;
    };
    // Death has to be last: its state is not left again, so a request after it could not be
    // checked this way.
    const Case cases[] = {{&PlayerAnimatorControl::PlayWalkAnim, 0.8f, "walk"},
                          {&PlayerAnimatorControl::PlayRunAnim, 0.6f, "run"},
                          {&PlayerAnimatorControl::PlayIdleAnim, 1.0f, "idle"},
                          {&PlayerAnimatorControl::PlayDeathAnim, 1.5f, "die"}};
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ((body.*c.play)(), c.length) << c.state;
        world.Frame();
        EXPECT_EQ(body.animator->currentStateName(), c.state);
    }
    // Twice the 1.5 length of the death clip, long enough for a looping or returning state to
    // show.
    world.Step(3.0f);
    EXPECT_EQ(body.animator->currentStateName(), "die") << "death plays once and stays";
}

TEST_F(AnimatorControlTest, OnlyTheLatestRequestOfAFrameIsActedOn) {
    PlayerAnimatorControl& body = Body(AnimatorControllers::Character());
    body.PlayRunAnim();
    body.PlayWalkAnim();
    // The walk request has already cleared the run trigger, before any frame has run.
    EXPECT_FALSE(body.animator->IsTriggerSet("Run"));
    world.Frame();
    EXPECT_EQ(body.animator->currentStateName(), "walk");
    // A trigger left set would fire in one of these frames and move the body to "run".
    world.Frames(2);
    EXPECT_EQ(body.animator->currentStateName(), "walk") << "the dropped request does not come back later";
}

TEST_F(AnimatorControlTest, SwappedControllerIsCachedAgainSoItsTriggersAreCleared) {
    SceneObject& rig = CreateObject("rig");
    rig.AddComponent<Animator>().runtimeAnimatorController = AnimatorControllers::CameraRig();
    auto& control = rig.AddComponent<CamAnimatorControl>();
    ASSERT_EQ(control.animatorParameters.size(), 2u);

    control.SetRuntimeAnimatorController(AnimatorControllers::Character());
    // The count goes from the camera rig's 2 to the character's 4. Clearing goes through this
    // cached list, so with the old one "Walk" would stay set.
    EXPECT_EQ(control.animatorParameters.size(), 4u);
    // Set on the animator itself, past the control, to leave a trigger that the next request must
    // clear.
    control.animator->SetTrigger("Walk");
    EXPECT_EQ(control.PlayRun(), 0.6f);
    EXPECT_FALSE(control.animator->IsTriggerSet("Walk"));
    world.Frame();
    EXPECT_EQ(control.animator->currentStateName(), "run");
    control.Idle();
    world.Frame();
    EXPECT_EQ(control.animator->currentStateName(), "idle");
}

TEST_F(AnimatorControlTest, WithoutAnAnimatorItLogsHerreAndCarriesOn) {
    auto& control = CreateObject("no body").AddComponent<PlayerAnimatorControl>();
    // Capture starts after the control is added, so only the three calls below are counted.
    // Together they leave a single line.
    LogCapture log;
    EXPECT_EQ(control.PlayDeathAnim(), 0.0f);
    control.SetBool("Grounded", true);
    EXPECT_FALSE(control.FindAnimation("Die"));
    EXPECT_EQ(log.Count(LogLevel::Info, "HERRE"), 1);
    EXPECT_EQ(log.lines().size(), 1u);
}

// An animator that goes after its parameters were fetched: each request says so once and does nothing.
TEST_F(AnimatorControlTest, AnAnimatorThatIsGoneLaterIsLoggedOncePerRequest) {
    PlayerAnimatorControl& control = Body(AnimatorControllers::Character());
    // The parameters must be cached while the animator still exists, otherwise this would repeat
    // the case of a body that never had one.
    world.Frame();
    ASSERT_TRUE(control.parametersCached);
    Destroy(*control.animator);
    // Destruction takes effect as the frame runs, after which the control's reference reads as
    // empty.
    world.Frame();
    ASSERT_FALSE(control.animator);
    LogCapture log;
    EXPECT_EQ(control.SetTrigger("Run"), 0.0f);
    control.ClearAllTrigger();
    // One line from each of the two calls. SetTrigger does not add a second for the clearing it
    // does itself.
    EXPECT_EQ(log.Count(LogLevel::Info, "HERRE"), 2);
    EXPECT_EQ(log.lines().size(), 2u);
}

// The figure on each character model names the states of that model's own state machine, so every
// motion the player plays shows on the figure and none falls back to standing still.
TEST(PlayerModels, EachFiguresMotionStatesAreTheStatesItsAnimatorPlays) {
    PlayerWorld w;
    ASSERT_TRUE(w.error.empty()) << w.error;
    w.Begin();
    ASSERT_FALSE(w.models.empty());
    for (PlayerAnimatorControl* model : w.models) {
        // Models may start switched off, and an inactive animator would not move on to the state
        // asked for.
        model->sceneObject().SetActive(true);
    }
    for (PlayerAnimatorControl* model : w.models) {
        const auto* figure = model->sceneObject().GetComponent<CharacterFigure>();
        ASSERT_NE(figure, nullptr);
        Animator& animator = *model->sceneObject().GetComponent<Animator>();
        const struct {
            const char* trigger;
            // Refers to the name held by the figure, which must outlive the table. The expected
            // state is thus read from the model and not written out here.
            const std::string& state;
        } cases[] = {{"Walk", figure->motionStates.walk},
                     {"Run", figure->motionStates.run},
                     {"Die", figure->motionStates.die}};
        for (const auto& c : cases) {
            animator.SetTrigger(c.trigger);
            // One frame per trigger, so each state is reached and compared before the next is
            // asked for.
            w.world.Frame();
            EXPECT_EQ(animator.currentStateName(), c.state) << model->sceneObject().name << " " << c.trigger;
        }
    }
}
