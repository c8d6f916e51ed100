/*
 * Feeds finger and key events to an InputSystem, directly or through ScriptedInput, and checks
 * what the static Input queries report. Events become visible only when a world frame runs, and
 * that frame reduces everything fed since the last one to at most one phase per finger. The tests
 * therefore alternate feeding and framing, and the point at which a frame falls between two events
 * decides the result.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

using PhaseList = std::vector<std::pair<int, TouchPhase>>;

class InputTest : public ::testing::Test {
protected:
    // The body runs after all members are built, so input is complete when the engine receives it.
    InputTest() { world.engine.AddSystem(input); }

    // This frame's touches as (finger, phase) pairs.
    static PhaseList Phases() {
        // Keeps the order of Input::touches(), so comparing the result checks the listing order as
        // well as the phases.
        PhaseList out;
        for (const Touch& t : Input::touches()) {
            out.emplace_back(t.fingerId, t.phase);
        }
        return out;
    }
    // Members are destroyed in reverse order. The input system goes before the world, so the
    // engine is still there when the system takes itself out of it.
    TestWorld world;
    InputSystem input;
    ScriptedInput hand{input};
};

// Runs a function in every Update.
class Probe : public Component {
public:
    // Must be set before the first frame, since calling an empty std::function throws.
    std::function<void()> onUpdate;
    void Update() override { onUpdate(); }
};

} // namespace

TEST_F(InputTest, ATouchBeginsMovesAndEndsOnceEach) {
    const int f = hand.Press({100, 100});
    hand.MoveTo(f, {110, 100}); // before the first frame: still Began, at the latest position
    world.Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(110, 100));
    // Zero despite the 10 pixel move, because a touch that has just begun has no earlier frame to
    // measure from.
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(0));

    world.Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);

    // Both moves fall in one frame and add up: (5, -20) + (5, 30) = (10, 10), which takes the
    // finger from (110, 100) to (120, 110).
    hand.MoveBy(f, {5, -20});
    hand.MoveBy(f, {5, 30});
    world.Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(120, 110));
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(10, 10)) << "the whole move since last frame";

    world.Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(0));

    hand.Release(f);
    hand.MoveTo(f, {500, 500}); // a lifted finger does not move
    world.Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(120, 110));

    world.Frame();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_THROW(Input::GetTouch(0), std::out_of_range);
}

TEST_F(InputTest, ShortTouchesBetweenFramesAreNotLost) {
    hand.Tap({10, 10}); // down and up before any frame sees it
    // A finger shows one phase per frame, so the release is held back until the frame after Began.
    world.Frame();
    EXPECT_EQ(Phases(), (PhaseList{{0, TouchPhase::Began}}));
    world.Frame();
    EXPECT_EQ(Phases(), (PhaseList{{0, TouchPhase::Ended}}));
    world.Frame();
    EXPECT_EQ(Input::touchCount(), 0);

    // The same finger id going down again while its last touch is listed as ended begins a frame later.
    input.FingerDown(7, {1, 1});
    world.Frame();
    // The release and the new press share a frame, but finger 7 has only one entry. The old touch
    // ends first, and the new one waits a frame with its own position.
    input.FingerUp(7);
    input.FingerDown(7, {2, 2});
    world.Frame();
    EXPECT_EQ(Phases(), (PhaseList{{7, TouchPhase::Ended}}));
    world.Frame();
    EXPECT_EQ(Phases(), (PhaseList{{7, TouchPhase::Began}}));
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(2, 2));
}

TEST_F(InputTest, CancelledTouchesAreCanceledOnceAndUnseenOnesVanish) {
    const int seen = hand.Press({10, 10});
    world.Frame();
    hand.Cancel(seen);
    // Cancelling before any frame removes the touch entirely, whereas a release at the same moment
    // would still show Began and then Ended.
    const int unseen = hand.Press({20, 20});
    hand.Cancel(unseen);
    world.Frame();
    EXPECT_EQ(Phases(), (PhaseList{{seen, TouchPhase::Canceled}}));
    world.Frame();
    EXPECT_EQ(Input::touchCount(), 0);

    // Losing focus cancels every finger and lets go of every key.
    hand.Press({30, 30});
    hand.HoldKey(Key::W, true);
    world.Frame();
    input.CancelAll();
    world.Frame();
    // Finger 2 is this test's third scripted press; 0 and 1 were used above and are not given out
    // again.
    EXPECT_EQ(Phases(), (PhaseList{{2, TouchPhase::Canceled}}));
    EXPECT_FALSE(Input::GetKey(Key::W));
    // Keys let go by CancelAll still get their one frame of GetKeyUp, so code that acts on release
    // is told.
    EXPECT_TRUE(Input::GetKeyUp(Key::W));
}

TEST_F(InputTest, FingersAreListedInTheOrderTheyWentDown) {
    input.FingerDown(5, {1, 1});
    world.Frame();
    input.FingerDown(2, {2, 2});
    input.FingerDown(9, {3, 3});
    world.Frame();
    // The ids went down as 5, 2, 9, so a list sorted by id would fail here.
    EXPECT_EQ(Phases(), (PhaseList{{5, TouchPhase::Stationary}, {2, TouchPhase::Began}, {9, TouchPhase::Began}}));

    input.FingerUp(5);
    input.FingerMove(9, {4, 4});
    input.FingerDown(1, {5, 5});
    world.Frame();
    // An ended finger keeps its place for its last frame, and the new finger 1 joins at the back
    // despite its lower id.
    EXPECT_EQ(
        Phases(),
        (PhaseList{
            {5, TouchPhase::Ended}, {2, TouchPhase::Stationary}, {9, TouchPhase::Moved}, {1, TouchPhase::Began}}));
    world.Frame();
    EXPECT_EQ(Phases(),
              (PhaseList{{2, TouchPhase::Stationary}, {9, TouchPhase::Stationary}, {1, TouchPhase::Stationary}}));

    // Scripted fingers are numbered from 0 up, whatever else is down.
    EXPECT_EQ(hand.Press({0, 0}), 0);
    EXPECT_EQ(hand.Press({0, 0}), 1);
}

TEST_F(InputTest, KeyDownAndUpLastOneFrame) {
    struct Frame {
        std::function<void()> feed;
        bool down, held, up;
    };
    // Rows run in sequence and key state carries over, so reordering them changes the expected
    // values. In the tap row the key reads as held although it is already up; the release shows in
    // the next row, which feeds nothing.
    const std::vector<Frame> frames = {
        {[&] { hand.HoldKey(Key::Space, true); }, true, true, false},
        {[&] { hand.HoldKey(Key::Space, true); }, false, true, false}, // a repeat is no new press
        {[] {}, false, true, false},
        {[&] { hand.HoldKey(Key::Space, false); }, false, false, true},
        {[] {}, false, false, false},
        {[&] { hand.TapKey(Key::Space); }, true, true, false}, // pressed and released between frames
        {[] {}, false, false, true},
        {[] {}, false, false, false},
    };
    for (std::size_t i = 0; i < frames.size(); ++i) {
        frames[i].feed();
        world.Frame();
        EXPECT_EQ(Input::GetKeyDown(Key::Space), frames[i].down) << "frame " << i;
        EXPECT_EQ(Input::GetKey(Key::Space), frames[i].held) << "frame " << i;
        EXPECT_EQ(Input::GetKeyUp(Key::Space), frames[i].up) << "frame " << i;
        EXPECT_FALSE(Input::GetKey(Key::Enter)) << "frame " << i;
    }
    EXPECT_FALSE(Input::GetKey(Key::Count));
}

TEST_F(InputTest, UpdateSeesThisFramesInputAndWhatItFeedsComesNextFrame) {
    std::vector<std::pair<bool, int>> seen; // (Escape down, touches) per Update
    auto& probe = CreateObject("probe").AddComponent<Probe>();
    probe.onUpdate = [&] {
        seen.emplace_back(Input::GetKeyDown(Key::Escape), Input::touchCount());
        // Feeds once only; otherwise every Update would put another finger down and the touch
        // count would keep growing.
        if (seen.size() == 1) {
            hand.TapKey(Key::Escape);
            hand.Press({1, 1});
        }
    };
    world.Frames(3);
    // The first Update sees nothing, the second sees what the first one fed, and in the third the
    // key press is over while the finger, never released, is still down.
    EXPECT_EQ(seen, (std::vector<std::pair<bool, int>>{{false, 0}, {true, 1}, {false, 1}}));
}

TEST(InputWithoutSystem, ReadsAsNoInput) {
    TestWorld world;
    {
        // The inner scope ends the system before the world, leaving a running engine without
        // input.
        InputSystem input;
        world.engine.AddSystem(input);
        // The ScriptedInput is a temporary, yet its press stays down because the touch is kept by
        // the system.
        ScriptedInput(input).Press({1, 1});
        input.KeyDown(Key::A);
        world.Frame();
        ASSERT_EQ(Input::touchCount(), 1);
    }
    world.Frame(); // the system removed itself from the engine
    // The finger and the key were never released, so these empty answers come from the system
    // being gone, not from an earlier release.
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(Input::GetKey(Key::A));
    EXPECT_THROW(Input::GetTouch(0), std::out_of_range);
}
