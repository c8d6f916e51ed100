/*
 * Checks the frame clock, coroutines, delayed calls and cross-thread work by advancing a TestWorld
 * by known frames or seconds. The fixture gives each test a fresh world, a host component and an
 * order list. Routines and callbacks append to that list, so one comparison shows both what ran
 * and in which sequence. Steps run past the due times rather than landing on them, which keeps
 * rounding out of the results.
 */
#include <gtest/gtest.h>

#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

class Host : public Component {
public:
    int fixedSteps = 0;
    void FixedUpdate() override { ++fixedSteps; }
};

// Marks when its coroutine frame is freed, to prove a stopped routine is really gone.
struct FrameGuard {
    bool* freed;
    ~FrameGuard() { *freed = true; }
};

class TimeAndRoutines : public ::testing::Test {
protected:
    TestWorld world;
    // Members initialise in declaration order, so the world exists before CreateObject runs.
    Host& host = CreateObject("host").AddComponent<Host>();
    std::vector<std::string> order;
};

} // namespace

TEST_F(TimeAndRoutines, DeltaIsScaledAndCappedAndPhysicsStepsFollowScaledTime) {
    world.Frame(); // start-up frame
    host.fixedSteps = 0;
    world.Frames(60);
    // Sixty frames of 1/60 s make one second, and 50 steps in it means a fixed step of 0.02 s. The
    // clock below reads 61/60 because it includes the start-up frame, whose steps were reset away.
    EXPECT_EQ(host.fixedSteps, 50);
    EXPECT_NEAR(Time::time(), 61.0 / 60.0, 1e-4);

    Time::SetTimeScale(0.5f);
    world.Frame();
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.5f / 60.0f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 1.0f / 60.0f);

    Time::SetTimeScale(1.0f);
    world.Frame(2.0f); // a long stall
    // The 2 s stall advances scaled time by only 1/3 s, while realtime keeps all of it: 62
    // ordinary frames plus 2 s.
    EXPECT_FLOAT_EQ(Time::deltaTime(), 1.0f / 3.0f);
    EXPECT_NEAR(Time::realtime(), 62.0 / 60.0 + 2.0, 1e-4);
}

TEST_F(TimeAndRoutines, TimeScaleZeroFreezesScaledWaitsButNotRealtime) {
    // A coroutine lambda's captures live in the closure, not in the coroutine frame, so the
    // closure is a named local that stays alive while frames run.
    auto seconds = [&]() -> Routine {
        co_await WaitSeconds{0.5f};
        order.push_back("seconds");
    };
    auto realtime = [&]() -> Routine {
        co_await WaitRealtime{0.5f};
        order.push_back("realtime");
    };
    host.StartRoutine(seconds());
    host.StartRoutine(realtime());
    host.Invoke([&] { order.push_back("invoke"); }, 0.5f);
    world.Frame();
    const int steps = host.fixedSteps;
    Time::SetTimeScale(0.0f);
    world.Step(2.0f);
    EXPECT_EQ(order, std::vector<std::string>{"realtime"});
    EXPECT_EQ(host.fixedSteps, steps) << "no physics at time scale 0";
    EXPECT_EQ(Time::deltaTime(), 0.0f);
    Time::SetTimeScale(1.0f);
    world.Step(0.6f);
    EXPECT_EQ(order, (std::vector<std::string>{"realtime", "seconds", "invoke"}));
}

TEST_F(TimeAndRoutines, RoutinesResumeInStartOrderAndRunToTheirFirstWaitAtOnce) {
    // The name is taken by value so that it is copied into the coroutine frame; a reference to the
    // temporary string would dangle after the first wait.
    auto make = [&](std::string name) -> Routine {
        order.push_back(name + "0");
        co_await NextFrame{};
        order.push_back(name + "1");
        co_await EndOfFrame{};
        order.push_back(name + "2");
    };
    host.StartRoutine(make("a"));
    host.StartRoutine(make("b"));
    EXPECT_EQ(order, (std::vector<std::string>{"a0", "b0"}));
    world.Frame();
    // One frame covers both waits. Every routine passes NextFrame before either resumes from
    // EndOfFrame, hence b1 before a2.
    EXPECT_EQ(order, (std::vector<std::string>{"a0", "b0", "a1", "b1", "a2", "b2"}));
}

TEST_F(TimeAndRoutines, WaitUntilAndNestedRoutines) {
    bool open = false;
    auto inner = [&]() -> Routine {
        order.push_back("inner start");
        co_await WaitUntil{[&] { return open; }};
        order.push_back("inner end");
    };
    auto outer = [&]() -> Routine {
        co_await inner();
        order.push_back("outer resumed");
        co_await inner(); // a second child in the same parent
    };
    host.StartRoutine(outer());
    world.Frames(3);
    EXPECT_EQ(order, std::vector<std::string>{"inner start"});
    open = true;
    world.Frame();
    // A single frame ends the first child, resumes the parent and starts the second child. That
    // child stops at its wait even though open is already true, and finishes a frame later.
    EXPECT_EQ(order, (std::vector<std::string>{"inner start", "inner end", "outer resumed", "inner start"}));
    world.Frame();
    EXPECT_EQ(order.back(), "inner end");
    EXPECT_EQ(world.engine.scheduler().routineCount(), 0u);
}

TEST_F(TimeAndRoutines, RoutinesStopWithTheirComponentAndOnDeactivation) {
    bool freedA = false;
    bool freedB = false;
    auto forever = [&](bool* freed) -> Routine {
        FrameGuard guard{freed};
        for (;;) {
            co_await NextFrame{};
            order.push_back("tick");
        }
    };
    Host& other = CreateObject("other").AddComponent<Host>();
    host.StartRoutine(forever(&freedA));
    other.StartRoutine(forever(&freedB));
    world.Frame();
    EXPECT_EQ(order.size(), 2u);
    Destroy(host);
    // Deactivation frees the coroutine frame within this call, so freedB is checked before another
    // frame runs. Destroy takes effect later, which gives the host one more tick: 2 + 1 = 3.
    other.sceneObject().SetActive(false);
    EXPECT_TRUE(freedB);
    world.Frames(3);
    EXPECT_TRUE(freedA);
    EXPECT_EQ(order.size(), 3u) << "the destroyed one ticks in its last frame, the deactivated one never";
}

TEST_F(TimeAndRoutines, ThrowingRoutineIsLoggedAndEnds) {
    LogCapture log;
    auto bad = [&]() -> Routine {
        co_await NextFrame{};
        throw std::runtime_error("bad wait");
    };
    host.StartRoutine(bad());
    // The first frame resumes into the throw; the second shows that the dead routine is not
    // resumed and logged again.
    world.Frames(2);
    EXPECT_EQ(log.Count(LogLevel::Error, "bad wait"), 1);
    EXPECT_EQ(world.engine.scheduler().routineCount(), 0u);
}

TEST_F(TimeAndRoutines, StopRoutineFromInsideItselfAndStoppingOneLeavesOthers) {
    // Filled in only when StartRoutine returns, by which time the routine has already run to its
    // first wait. It must therefore not read self before that wait.
    RoutineId self = 0;
    auto stopper = [&]() -> Routine {
        co_await NextFrame{};
        host.StopRoutine(self);
        // Stopping itself does not cut off the running stretch: the routine carries on to its next
        // co_await and is never resumed from there.
        order.push_back("after stop");
        co_await NextFrame{};
        order.push_back("never");
    };
    auto other = [&]() -> Routine {
        co_await WaitSeconds{0.1f};
        order.push_back("other");
    };
    self = host.StartRoutine(stopper());
    host.StartRoutine(other());
    world.Step(0.5f);
    EXPECT_EQ(order, (std::vector<std::string>{"after stop", "other"}));
}

TEST_F(TimeAndRoutines, DelayedCallsRunInDueOrderRepeatAndCancel) {
    host.Invoke([&] { order.push_back("late"); }, 0.3f);
    host.Invoke([&] { order.push_back("early"); }, 0.1f);
    // The first tick comes after 0.2 s and then every 0.2 s, so 0.65 s holds ticks at 0.2, 0.4 and
    // 0.6, with early at 0.1 and late at 0.3 between them.
    auto id = host.InvokeRepeating([&] { order.push_back("tick"); }, 0.2f, 0.2f);
    auto cancelled = host.Invoke([&] { order.push_back("cancelled"); }, 0.1f);
    host.CancelInvoke(cancelled);
    world.Step(0.65f);
    EXPECT_EQ(order, (std::vector<std::string>{"early", "tick", "late", "tick", "tick"}));
    host.CancelInvoke(id);
    EXPECT_FALSE(host.IsInvoking());
    // Due well within the step below, but a pending call goes away with its component.
    host.Invoke([&] { order.push_back("orphan"); }, 0.1f);
    Destroy(host);
    world.Step(0.5f);
    EXPECT_EQ(order.back(), "tick");
}

TEST_F(TimeAndRoutines, WorkPostedFromAnotherThreadRunsAtTheStartOfTheNextFrame) {
    // The worker only posts; the callback touches order on the main thread, so the list needs no
    // lock. Joining first proves the post has happened and still has not run.
    std::thread worker([&] { world.engine.mainThread().Post([&] { order.push_back("posted"); }); });
    worker.join();
    EXPECT_TRUE(order.empty());
    world.Frame();
    EXPECT_EQ(order, std::vector<std::string>{"posted"});
}
