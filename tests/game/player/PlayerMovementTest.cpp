/*
 * Steps a player through simulated frames of fixed length and checks what comes out: distance
 * travelled, stamina, character state, animator triggers, sound emitters and view angles. Input
 * enters as a stick direction, a finger, a key or a direct write to the shared stamina and run
 * values, and is picked up by the frames that follow, so tests set it first, then advance, then
 * read. The fixture begins the world and needs a grounded player before a test body starts.
 * Expected movement is computed from the player's own config rather than written out as distances.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "game/player/RunCamera.h"
#include "game/state/SoundData.h"
#include "support/PlayerWorld.h"

using namespace engine;

namespace {

// Length of one frame in seconds. Expected speeds and recoveries are multiplied by it, so it has
// to match the step world.Frame() takes.
constexpr float DT = TestWorld::FRAME;

class PlayerMovement : public ::testing::Test {
protected:
    // A failed ASSERT here makes GoogleTest skip the test body. The error is checked before
    // Begin() and the ground after it, because the frame-by-frame expectations start from a player
    // standing on the floor.
    void SetUp() override {
        ASSERT_TRUE(w.error.empty()) << w.error;
        w.Begin();
        ASSERT_TRUE(w.mover->isGrounded());
    }

    // The direction stays in force until the next call, so one Push covers many frames and
    // Push({0, 0}) is how a test lets go of the stick.
    void Push(glm::vec2 direction) { w.stick->SetKeyboardDirection(direction); }
    CharacterState state() const { return w.player->currState; }
    // Leaves out y, so gravity and jumps do not count as walking speed.
    float GroundSpeed() const { return glm::length(glm::vec2(w.player->moveDirection.x, w.player->moveDirection.z)); }
    // One flag per emitter in the order walk, run, breath walk, breath run; a walking player gives
    // {true, false, true, false}.
    std::vector<bool> EmittersOn() const {
        std::vector<bool> on;
        for (auto* e : w.emitters) {
            on.push_back(e->enabled());
        }
        return on;
    }

    PlayerWorld w;
};

} // namespace

TEST_F(PlayerMovement, FirstFrameOffCentreOnlyChangesStateThenTheWalkRampsUpFromZero) {
    const PlayerConfig& c = w.character();
    const glm::vec3 start = w.player->transform().position();
    // Low enough that a frame of recovery is not cut off at the stamina record.
    w.player->staminaSO->value = 10.0f;
    // The finger goes down one idle frame early, so it is already a look finger when it moves.
    // That same idle frame is the single recovery counted in the stamina check below.
    const int finger = w.fingers.Press(PlayerWorld::OPEN_SCREEN);
    w.world.Frame();
    const glm::quat facing = w.player->transform().rotation();

    // Stick and finger both move in the frame that leaves IDLE; either would move or turn the
    // player in a later frame, but this one is spent on the state change alone.
    Push({0, 1});
    w.fingers.MoveBy(finger, {100, 0});
    w.world.Frame();
    EXPECT_EQ(state(), CharacterState::WALKING);
    EXPECT_EQ(w.player->transform().position(), start) << "no move";
    EXPECT_EQ(w.player->transform().rotation(), facing) << "no look";
    EXPECT_EQ(w.stamina(), 10.0f + c.recoveryStaminaSpeed * DT) << "only the idle frame before recovered";
    w.fingers.Release(finger);

    // The speed grows linearly from 0, so the first walking frame has the share DT / ramp time of
    // moveSpeed. With a ramp ten frames long, it would travel a tenth of a full-speed frame.
    EXPECT_NEAR(w.NextFrameTravel(), c.moveSpeed * (DT / c.timeToGetMaxWalkingSpeed) * DT, 1e-5f);
    EXPECT_GT(w.player->transform().position().z, start.z) << "stick up walks forward";
    EXPECT_EQ(EmittersOn(), (std::vector<bool>{true, false, true, false}));

    // The exact comparison after the ramp time holds only if the speed is capped at moveSpeed
    // instead of growing past it.
    w.world.Step(c.timeToGetMaxWalkingSpeed);
    EXPECT_EQ(w.player->currSpeed, c.moveSpeed);
    EXPECT_NEAR(w.NextFrameTravel(), c.moveSpeed * DT, 1e-4f);
}

TEST_F(PlayerMovement, ReleasedStickGlidesToAStopWhileStaminaRecoversUpToTheRecord) {
    const PlayerConfig& c = w.character();
    const float record = static_cast<float>(w.player->gameConfig->stamina);
    Push({0, 1});
    w.world.Step(1.0f);
    w.player->staminaSO->value = 10.0f;

    Push({0, 0});
    float last = w.NextFrameTravel();
    EXPECT_EQ(state(), CharacterState::IDLE);
    EXPECT_NEAR(last, c.moveSpeed * DT, 1e-4f) << "the frame that leaves the walk still moves at full speed";
    // Share of the speed that survives one idle frame. The clamp keeps the factor within 0 to 1,
    // so a large decrease stops the player rather than reversing it. A factor of 0.1 keeps 0.9 per
    // frame, or about 0.59 after the five frames below.
    const float keep = 1.0f - std::clamp(2.0f * c.idleDecreaseSpeed * DT, 0.0f, 1.0f);
    for (int i = 0; i < 5; ++i) {
        const float travel = w.NextFrameTravel();
        EXPECT_NEAR(travel, last * keep, 1e-4f) << "frame " << i;
        last = travel;
    }
    // Six frames of recovery: the one that left the walk and the five of the glide. Leaving a walk
    // therefore recovers stamina at once, unlike the frame that leaves idle.
    EXPECT_NEAR(w.stamina(), 10.0f + 6 * c.recoveryStaminaSpeed * DT, 1e-3f);
    EXPECT_EQ(EmittersOn(), (std::vector<bool>{false, false, false, false}));

    float highest = 0.0f;
    // The maximum is kept frame by frame, because a rise above the record that was cut back later
    // would not show in the final value.
    for (int i = 0; i < 600; ++i) {
        w.world.Frame();
        highest = std::max(highest, w.stamina());
    }
    EXPECT_EQ(highest, record);
    EXPECT_EQ(w.stamina(), record);
    EXPECT_LT(GroundSpeed(), 1e-3f);
}

TEST_F(PlayerMovement, ARunSpendsStaminaAndEndsByExhaustionAtFullWalkingSpeed) {
    const PlayerConfig& c = w.character();
    const float record = static_cast<float>(w.player->gameConfig->stamina);
    int switchedOff = 0;
    w.player->OnSwitchOffRunning.Subscribe([&] {
        ++switchedOff;
        // The stick stays pushed after exhaustion, so a toggle left on could start another run as
        // soon as stamina allows, and the last check of this test would fail.
        w.player->runningSO->value = false; // what the run toggle button does
    });
    w.player->runningSO->value = true;
    Push({0, 1});
    // The player has to walk up to full speed before a run begins. The frame limit turns a run
    // that does not start into a failed ASSERT instead of an endless loop.
    for (int i = 0; i < 120 && state() != CharacterState::RUNNING; ++i) {
        w.world.Frame();
    }
    ASSERT_EQ(state(), CharacterState::RUNNING);
    EXPECT_EQ(w.player->currSpeed, c.moveSpeed) << "a run starts from full walking speed";

    // Both extremes include the frame in which the run ends, where stamina is at its lowest.
    float lowest = w.stamina();
    float highest = w.stamina();
    for (int i = 0; i < 3000 && state() == CharacterState::RUNNING; ++i) {
        w.world.Frame();
        lowest = std::min(lowest, w.stamina());
        highest = std::max(highest, w.stamina());
        // Ten frames after the first running frame, the speed has had time to rise above moveSpeed
        // and both animators to enter their run state.
        if (i == 10) {
            EXPECT_EQ(EmittersOn(), (std::vector<bool>{false, true, false, true}));
            EXPECT_GT(w.player->currSpeed, c.moveSpeed);
            EXPECT_EQ(w.models[0]->animator->currentStateName(), "run");
            EXPECT_EQ(w.player->camAnimatorControl->animator->currentStateName(), "run");
        }
    }
    ASSERT_EQ(state(), CharacterState::WALKING);
    EXPECT_EQ(switchedOff, 1);
    EXPECT_FALSE(w.player->runningSO->value);
    EXPECT_LE(highest, record);
    EXPECT_LE(lowest, 0.0f);
    // Stamina is tested against 0 after a frame's spending, so it may dip below by that much. The
    // allowance uses the recovery rate: at 6 per second and 60 frames per second it would be 0.1.
    EXPECT_GT(lowest, -c.recoveryStaminaSpeed * DT - 1e-4f) << "at most one frame's spending below 0";

    EXPECT_NEAR(w.NextFrameTravel(), c.moveSpeed * DT, 1e-4f) << "no ramp from 0 after exhaustion";
    EXPECT_EQ(w.player->currSpeed, c.moveSpeed);
    w.world.Step(0.5f);
    EXPECT_EQ(state(), CharacterState::WALKING) << "the toggle is off now";
}

TEST_F(PlayerMovement, HoldingLeftShiftRunsWithTheWideViewAndLettingGoWalksOn) {
    const PlayerConfig& c = w.character();
    const RunCamera& zoom = *w.player->runCamera;
    int switchedOff = 0;
    w.player->OnSwitchOffRunning.Subscribe([&] { ++switchedOff; });
    Push({0, 1});
    w.fingers.HoldKey(Key::LeftShift, true);
    w.world.Frame();
    EXPECT_TRUE(w.runToggle->isOn) << "the key drives the HUD's run toggle";
    EXPECT_TRUE(w.player->runningSO->value);

    // The first part covers the walking ramp that precedes the run; the extra second lets the
    // field of view finish its change, since it is compared exactly.
    w.world.Step(c.timeToGetMaxWalkingSpeed + 1.0f);
    ASSERT_EQ(state(), CharacterState::RUNNING);
    EXPECT_EQ(zoom.cam->fieldOfView, zoom.runningFOV) << "the player's run widens the view";

    w.fingers.HoldKey(Key::LeftShift, false);
    // The released key passes through the HUD toggle and the shared value before the player
    // reacts, so a few frames are allowed.
    w.world.Frames(3);
    EXPECT_FALSE(w.runToggle->isOn);
    EXPECT_EQ(state(), CharacterState::WALKING) << "the run ends when the toggle goes off";
    // The event is raised for a run ended by the toggle too, not just for one ended by exhaustion.
    EXPECT_EQ(switchedOff, 1);
    EXPECT_EQ(w.player->currSpeed, c.moveSpeed) << "at full walking speed";
    w.world.Step(1.0f);
    EXPECT_EQ(state(), CharacterState::WALKING);
    EXPECT_EQ(zoom.cam->fieldOfView, zoom.walkingFOV) << "and narrows it again";
}

// A boost overrides the toggle and the stamina limit but not the stick. Each row builds its own
// world, so no boost or drained stamina carries over to the next one.
TEST(PlayerRun, ARunEndsByTheToggleOrStaminaUnlessBoostedAndAlwaysWhenTheStickCentres) {
    const struct {
        const char* what;
        bool boosted;
        bool toggleOff;
        bool staminaGone;
        bool stickCentred;
        CharacterState after;
    } cases[] = {
        {"toggle off", false, true, false, false, CharacterState::WALKING},
        {"stamina gone", false, false, true, false, CharacterState::WALKING},
        {"stick centred", false, false, false, true, CharacterState::IDLE},
        {"boosted, toggle off", true, true, false, false, CharacterState::RUNNING},
        {"boosted, stamina gone", true, false, true, false, CharacterState::RUNNING},
        {"boosted, stick centred", true, false, false, true, CharacterState::IDLE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerWorld w;
        ASSERT_TRUE(w.error.empty()) << w.error;
        w.Begin();
        if (c.boosted) {
            w.player->DoubleSpeed();
        }
        w.runToggle->SetIsOn(true);
        w.stick->SetKeyboardDirection({0, 1});
        for (int i = 0; i < 240 && w.player->currState != CharacterState::RUNNING; ++i) {
            w.world.Frame();
        }
        ASSERT_EQ(w.player->currState, CharacterState::RUNNING);
        const float before = w.stamina();
        w.world.Frames(30);
        if (c.boosted) {
            // Exact equality also rules out recovery: boosted running leaves stamina untouched in
            // both directions.
            EXPECT_EQ(w.stamina(), before) << "a boosted run spends no stamina";
        } else {
            EXPECT_LT(w.stamina(), before);
        }

        if (c.toggleOff) {
            w.runToggle->SetIsOn(false);
        }
        if (c.staminaGone) {
            // Just above 0, so the run itself has to spend the remainder and notice. In the
            // boosted row nothing is spent, and the player runs on with this value.
            w.player->staminaSO->value = 0.001f;
        }
        if (c.stickCentred) {
            w.stick->SetKeyboardDirection({0, 0});
        }
        w.world.Frames(3);
        EXPECT_EQ(w.player->currState, c.after);
    }
}

// The rig has no walking trigger, so a walk sends it back to Idle. Repeating IDLE fires nothing on
// either animator, and DIE sets the character's Idle trigger, not Die, while leaving the rig
// alone.
TEST_F(PlayerMovement, EachStateChangeFiresTheCharacterAndRigTriggersOfItsRow) {
    Animator& body = *w.models[0]->animator;
    Animator& rig = *w.player->camAnimatorControl->animator;
    // "" is no trigger at all.
    const struct {
        CharacterState to;
        const char* character;
        const char* camera;
    } steps[] = {
        {CharacterState::WALKING, "Walk", "Idle"},
        {CharacterState::RUNNING, "Run", "Run"},
        {CharacterState::WALKING, "Walk", "Idle"},
        {CharacterState::IDLE, "Idle", "Idle"},
        {CharacterState::IDLE, "", ""},
        {CharacterState::RUNNING, "Run", "Run"},
        {CharacterState::IDLE, "Idle", "Idle"},
        {CharacterState::RUNNING, "Run", "Run"},
        {CharacterState::DIE, "Idle", ""},
    };
    const char* characterTriggers[] = {"Idle", "Walk", "Run", "Die"};
    const char* rigTriggers[] = {"Idle", "Run"};
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        // A trigger still set from the previous step would pass for one fired now. No frame runs
        // between ChangeState and the checks, so the animators' updates cannot consume the new
        // triggers first.
        for (const char* t : characterTriggers) {
            body.ResetTrigger(t);
        }
        for (const char* t : rigTriggers) {
            rig.ResetTrigger(t);
        }
        w.player->ChangeState(steps[i].to);
        EXPECT_EQ(w.player->currState, steps[i].to);
        for (const char* t : characterTriggers) {
            // string_view compares the text, not the pointers. With an empty expected name no
            // trigger matches, so all of them must be unset.
            EXPECT_EQ(body.IsTriggerSet(t), std::string_view(t) == steps[i].character) << "step " << i << ": " << t;
        }
        for (const char* t : rigTriggers) {
            EXPECT_EQ(rig.IsTriggerSet(t), std::string_view(t) == steps[i].camera) << "step " << i << ": rig " << t;
        }
    }
}

TEST_F(PlayerMovement, ResumeAudioBringsBackOnlyTheEmittersOfTheCurrentState) {
    SoundData::SetSFXVolume(0.6f);
    // walk, run, breath walk, breath run
    const struct {
        CharacterState state;
        std::vector<float> volumes;
    } cases[] = {
        {CharacterState::WALKING, {0.6f, 0, 0.6f, 0}},
        {CharacterState::RUNNING, {0, 0.6f, 0, 0.6f}},
        {CharacterState::IDLE, {0, 0, 0, 0}},
        {CharacterState::DIE, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        // Written directly, not through ChangeState, so the volumes come from the two audio calls
        // alone. DisableAudio clears what the previous row left before ResumeAudio picks by state.
        w.player->currState = c.state;
        w.player->DisableAudio();
        w.player->ResumeAudio();
        std::vector<float> volumes;
        for (auto* e : w.emitters) {
            volumes.push_back(e->volume);
        }
        EXPECT_EQ(volumes, c.volumes) << CharacterStateName(c.state);
    }
}

TEST_F(PlayerMovement, BoostedWalkingRunsAtTheBoostSpeedFromTheFirstWalkingFrame) {
    const PlayerConfig& c = w.character();
    w.player->DoubleSpeed();
    Push({0, 1});
    // This frame only enters WALKING. The next one already travels at the full boosted speed,
    // without the ramp of a normal walk; a running speed of 8 with a modifier of 1.5 would give
    // 12.
    w.world.Frame();
    ASSERT_EQ(state(), CharacterState::WALKING);
    const float boosted = c.runningSpeed * w.player->doubleSpeedModifier;
    EXPECT_NEAR(w.NextFrameTravel(), boosted * DT, 1e-4f);
    EXPECT_NEAR(GroundSpeed(), boosted, 1e-4f);
}

TEST_F(PlayerMovement, JumpButtonLiftsAGroundedPlayerWhoThenLands) {
    const float floorY = w.player->transform().position().y;
    w.fingers.Press(PlayerWorld::JUMP_BUTTON);
    w.world.Frame();
    EXPECT_EQ(w.player->moveDirection.y, w.player->jumpSpeed) << "no gravity on the frame it leaves the ground";
    float highest = floorY;
    for (int i = 0; i < 90; ++i) {
        w.world.Frame();
        highest = std::max(highest, w.player->transform().position().y);
    }
    // Height of a throw, v² / 2g: a jump speed of 8 under gravity 20 would reach 1.6. The formula
    // assumes continuous motion, so the tolerance takes up the frame-sized steps and the first
    // frame without gravity.
    const float peak = w.player->jumpSpeed * w.player->jumpSpeed / (2 * w.player->gravity);
    EXPECT_NEAR(highest - floorY, peak, 0.2f);
    EXPECT_NEAR(w.player->transform().position().y, floorY, 1e-3f);
    EXPECT_TRUE(w.mover->isGrounded());
}

TEST_F(PlayerMovement, JumpingNeedsTheGroundAndTheFreedomToMove) {
    const struct {
        const char* when;
        bool canMove;
        bool airborne;
        bool jumps;
    } cases[] = {
        {"standing", true, false, true},
        {"in mid-air", true, true, false},
        {"unable to move", false, false, false},
    };
    // Releasing after one frame makes the next call a new press instead of a held button.
    auto pressJump = [&] {
        const int finger = w.fingers.Press(PlayerWorld::JUMP_BUTTON);
        w.world.Frame();
        w.fingers.Release(finger);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.when);
        w.world.Step(1.5f); // back on the floor from any earlier case
        ASSERT_TRUE(w.mover->isGrounded());
        w.player->canMove = c.canMove;
        if (c.airborne) {
            pressJump();
            w.world.Frames(10);
            ASSERT_FALSE(w.mover->isGrounded());
        }
        const float risingBefore = w.player->moveDirection.y;
        pressJump();
        // A jump sets the vertical speed to exactly jumpSpeed in its first frame. In mid-air
        // gravity has already lowered it, so equality tells a new jump from an old one.
        EXPECT_EQ(w.player->moveDirection.y == w.player->jumpSpeed, c.jumps) << "from " << risingBefore;
        if (c.airborne) {
            EXPECT_LT(w.player->moveDirection.y, risingBefore) << "still falling back";
        }
        // Restored here so that the landing wait opening the next row runs with a player who can
        // move.
        w.player->canMove = true;
    }
}

namespace {

class PlayerLook : public PlayerMovement {
protected:
    // Presses each spot in turn and drags the last finger by `step` for a few frames.
    void Drag(std::vector<glm::vec2> presses, glm::vec2 step, int frames) {
        std::vector<int> ids;
        for (glm::vec2 at : presses) {
            ids.push_back(w.fingers.Press(at));
            // A frame per press lets each touch be claimed, by the stick or by the view, before
            // the next one arrives.
            w.world.Frame();
        }
        for (int i = 0; i < frames; ++i) {
            w.fingers.MoveBy(ids.back(), step);
            w.world.Frame();
        }
        for (int id : ids) {
            w.fingers.Release(id);
        }
        // The player needs to see the fingers lifted before it gives up its look finger, which
        // callers check.
        w.world.Frames(2);
    }
    // Sine of the turn from an unrotated start, not the angle itself. Callers reset the rotation
    // first and stay within 90 degrees, where asin gives the angle back.
    float Yaw() const { return w.player->transform().forward().x; }
};

} // namespace

TEST_F(PlayerLook, TiltStopsAtTheLimitAndDragsTurnTheWayTheFingerGoes) {
    const struct {
        const char* drag;
        float dy;
        float tilt;
        bool viewUp;
    } cases[] = {{"up", 100, -45, true}, {"down", -100, 45, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.drag);
        // Twelve moves of 100 pixels overshoot the limit on purpose. The second row starts from
        // the -45 of the first, so it also crosses the whole range.
        Drag({PlayerWorld::OPEN_SCREEN}, {0, c.dy}, 12);
        EXPECT_EQ(w.player->rotationX, c.tilt);
        const glm::vec3 view = w.pivot->transform().forward();
        EXPECT_EQ(view.y > 0.5f, c.viewUp);
        EXPECT_NEAR(glm::degrees(std::asin(std::abs(view.y))), 45.0f, 1e-3f);
        EXPECT_FALSE(w.player->isDragging);
        EXPECT_EQ(w.player->fingerId, -1);
    }

    // yaw per frame = sensitivity × lookSpeed × dx / width × lookSpeed
    w.player->transform().SetRotation(glm::quat(1, 0, 0, 0));
    Drag({PlayerWorld::OPEN_SCREEN}, {64, 0}, 1);
    // 30 × 2 × 0.05 of the screen width × 2 makes 6 degrees.
    const float expected = 30.0f * 2.0f * 64.0f / 1280.0f * 2.0f;
    EXPECT_NEAR(glm::degrees(std::asin(Yaw())), expected, 1e-3f) << "dragging right turns right";

    w.slider->SetValue(60.0f);
    // The yaw is measured from the unrotated pose, so the first drag's turn has to be undone. At
    // double sensitivity the same drag gives 12 degrees.
    w.player->transform().SetRotation(glm::quat(1, 0, 0, 0));
    Drag({PlayerWorld::OPEN_SCREEN}, {64, 0}, 1);
    EXPECT_NEAR(glm::degrees(std::asin(Yaw())), 2 * expected, 1e-3f) << "the slider sets the sensitivity";
    EXPECT_EQ(w.sensitivityText->text, "60");
}

TEST_F(PlayerLook, ATouchThatBeginsOnTheHudNeverTurnsTheView) {
    const struct {
        const char* where;
        std::vector<glm::vec2> presses; // the last one is dragged
        bool turns;
    } cases[] = {
        {"stick", {PlayerWorld::STICK_CENTRE}, false},
        {"jump button", {PlayerWorld::JUMP_BUTTON}, false},
        {"slider", {PlayerWorld::SLIDER_MIDDLE}, false},
        {"open screen", {PlayerWorld::OPEN_SCREEN}, true},
        {"open screen while the stick is held", {PlayerWorld::STICK_CENTRE, PlayerWorld::OPEN_SCREEN}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        // The rows share one player, so a turn or tilt left by an earlier row would count as this
        // row's.
        w.player->transform().SetRotation(glm::quat(1, 0, 0, 0));
        w.player->rotationX = 0.0f;
        Drag(c.presses, {80, 80}, 3);
        // At a sensitivity of 30, three moves of 80 pixels turn 22.5 degrees, a sine of about 0.38
        // and well clear of the threshold.
        EXPECT_EQ(std::abs(Yaw()) > 0.1f, c.turns);
        EXPECT_EQ(w.player->rotationX != 0.0f, c.turns);
    }
}
