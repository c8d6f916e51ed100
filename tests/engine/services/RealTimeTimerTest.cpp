/*
 * Checks that delayed calls follow real seconds and not the scaled game clock. The fixture adds
 * the timer to the test world's engine, each test books calls and then moves the frames by hand,
 * and the calls write their names into one list that shows what ran and in which order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/services/RealTimeTimer.h"
#include "support/TestWorld.h"

namespace {

class RealTimeTimerTest : public testing::Test {
protected:
    RealTimeTimerTest() { world.engine.AddSystem(timer); }
    // Runs before the members are destroyed, so the engine lets go of the timer while it still
    // exists.
    ~RealTimeTimerTest() override { world.engine.RemoveSystem(timer); }

    TestWorld world;
    engine::RealTimeTimer timer;
    std::vector<std::string> ran;
};

TEST_F(RealTimeTimerTest, ACallRunsOnceItsRealSecondsHavePassedEvenWhileTimeIsFrozen) {
    engine::Time::SetTimeScale(0.0f);
    // The game clock now lags the real one by a second.
    world.Frames(60);
    timer.After(1.0, [&] { ran.push_back("one second"); });
    world.Frames(59);
    EXPECT_TRUE(ran.empty());
    world.Frames(1);
    EXPECT_EQ(ran, std::vector<std::string>{"one second"});
    world.Frames(120);
    EXPECT_EQ(ran.size(), 1u);
    EXPECT_EQ(timer.pending(), 0u);
    engine::Time::SetTimeScale(1.0f);
}

TEST_F(RealTimeTimerTest, CallsDueTogetherRunInTheOrderAskedAndACancelledOneNever) {
    timer.After(0.5, [&] { ran.push_back("a"); });
    const auto cancelled = timer.After(0.2, [&] { ran.push_back("cancelled"); });
    timer.After(0.1, [&] { ran.push_back("b"); });
    timer.Cancel(cancelled);
    // Both calls come due inside this one step; b, due at 0.1, runs before a, due at 0.5, though
    // it was asked for later.
    world.Step(1.0f);
    EXPECT_EQ(ran, (std::vector<std::string>{"b", "a"}));
}

TEST_F(RealTimeTimerTest, ANoDelayCallWaitsForTheNextFrameAlsoWhenAskedForByACallThatRuns) {
    timer.After(0.0, [&] {
        ran.push_back("first");
        timer.After(0.0, [&] { ran.push_back("second"); });
    });
    EXPECT_TRUE(ran.empty());
    world.Frame();
    EXPECT_EQ(ran, std::vector<std::string>{"first"});
    world.Frame();
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));
}

} // namespace
