// The app's pause: composable reasons, one hook pair per pause, no game frame while paused.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/audio/AudioEmitter.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/platform/HeadlessLoop.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

// Counts everything the frame loop could run on it.
class Busy : public Component {
public:
    // Keeps the values in the order they arrive, so comparing the whole list also catches a
    // doubled, missing or swapped call.
    std::vector<bool> pauses;
    int starts = 0, updates = 0, lateUpdates = 0, fixedUpdates = 0;
    void Start() override { ++starts; }
    void Update() override { ++updates; }
    void LateUpdate() override { ++lateUpdates; }
    void FixedUpdate() override { ++fixedUpdates; }
    void OnApplicationPause(bool paused) override { pauses.push_back(paused); }
};

// Records what the engine tells a system.
class RecordingSystem : public FrameSystem {
public:
    std::vector<bool> pauses;
    int begins = 0, pausedFrames = 0;
    float pausedTime = 0.0f;
    void BeginFrame() override { ++begins; }
    void ApplicationPaused(bool paused) override { pauses.push_back(paused); }
    // Adds up the real time handed over, so a test can check the number of paused frames and their
    // total length separately.
    void PausedFrame(float realDeltaTime) override {
        ++pausedFrames;
        pausedTime += realDeltaTime;
    }
};

// Sets three witnesses of a pause side by side: a component, a system and the trace. The member
// order matters: world is built first because busy's initialiser already calls CreateObject, and
// it is destroyed last.
class AppPauseTest : public ::testing::Test {
protected:
    AppPauseTest() {
        world.engine.AddSystem(system);
        // The observer captures this and stays installed after the constructor returns, so the
        // destructor has to clear it before tracePauses is gone.
        Trace::SetObserver([this](const nlohmann::json& e) {
            if (e["type"] == "app_pause") {
                tracePauses.push_back(e["paused"].get<bool>());
            }
        });
    }
    // Members are destroyed in reverse order, so system would die while world still had it
    // registered. This body runs before any member goes, which makes it the place to undo both
    // registrations.
    ~AppPauseTest() override {
        Trace::SetObserver(nullptr);
        world.engine.RemoveSystem(system); // it goes before the engine
    }

    TestWorld world;
    RecordingSystem system;
    Busy& busy = CreateObject("busy").AddComponent<Busy>();
    std::vector<bool> tracePauses;
};

using Reasons = std::vector<std::pair<bool, AppPause>>; // (hold, reason)

} // namespace

// Runs scripts of holds and releases and checks the state after each step, then the calls each
// witness got over the whole script.
TEST_F(AppPauseTest, OverlappingReasonsMakeOnePausePairAndOnlyTheLastReleaseResumes) {
    constexpr AppPause W = AppPause::Window, A = AppPause::FullScreenAd, B = AppPause::Background;
    const struct {
        const char* what;
        Reasons steps;
        // Needs one entry per step, since the loop indexes it with the step number. The hooks list
        // holds just the changes: in the last row eight steps give four, because the pause ends at
        // the sixth step, begins again at the seventh and ends at the eighth.
        std::vector<bool> pausedAfter;
        std::vector<bool> hooks;
    } cases[] = {
        {"one reason", {{true, W}, {false, W}}, {true, false}, {true, false}},
        {"held twice, released once", {{true, A}, {true, A}, {false, A}}, {true, true, false}, {true, false}},
        {"a release of a reason not held",
         {{false, W}, {true, A}, {false, W}, {false, A}},
         {false, true, true, false},
         {true, false}},
        {"nested", {{true, W}, {true, A}, {false, A}, {false, W}}, {true, true, true, false}, {true, false}},
        {"crossed", {{true, A}, {true, W}, {false, A}, {false, W}}, {true, true, true, false}, {true, false}},
        {"three, then again",
         {{true, B}, {true, W}, {true, A}, {false, W}, {false, B}, {false, A}, {true, W}, {false, W}},
         {true, true, true, true, true, false, true, false},
         {true, false, true, false}},
    };
    for (const auto& c : cases) {
        // All rows share one fixture, so the records are emptied between them. Each row must also
        // release all it holds, or the next one would start paused.
        busy.pauses.clear();
        system.pauses.clear();
        tracePauses.clear();
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            const auto [hold, reason] = c.steps[i];
            if (hold) {
                world.engine.HoldPause(reason);
            } else {
                world.engine.ReleasePause(reason);
            }
            EXPECT_EQ(world.engine.applicationPaused(), c.pausedAfter[i]) << c.what << ", step " << i;
            // Reasons form a set and are not counted: after two holds of the same reason, one
            // release already leaves it not held.
            EXPECT_EQ(world.engine.PauseHeld(reason), hold) << c.what << ", step " << i;
        }
        EXPECT_EQ(busy.pauses, c.hooks) << c.what;
        EXPECT_EQ(system.pauses, c.hooks) << c.what << ": the systems hear the same";
        EXPECT_EQ(tracePauses, c.hooks) << c.what << ": one trace event per change";
    }
}

// SetApplicationPaused holds and releases a reason of its own, so switching it off cannot cancel a
// hold by the window. The whole sequence gives one pause and one resume.
TEST_F(AppPauseTest, TheOldSwitchIsOneReasonAmongTheOthers) {
    world.engine.HoldPause(AppPause::Window);
    world.engine.SetApplicationPaused(true);
    world.engine.SetApplicationPaused(false);
    EXPECT_TRUE(world.engine.applicationPaused()) << "the window still holds it";
    world.engine.ReleasePause(AppPause::Window);
    EXPECT_FALSE(world.engine.applicationPaused());
    EXPECT_EQ(busy.pauses, (std::vector<bool>{true, false}));
}

// Holds a pause from inside the resume hook. The new pause must wait until the resume has reached
// the remaining components; delivered at once, it would give the component after the ads true,
// true, false.
TEST_F(AppPauseTest, AHookThatPausesAgainOnResumeGetsItsOwnPairInOrder) {
    // As an app-open ad shown on the return to the foreground does.
    struct ShowsAdOnResume : Component {
        std::vector<bool>* log = nullptr;
        bool shown = false;
        void OnApplicationPause(bool paused) override {
            log->push_back(paused);
            // The flag limits this to the first resume. Without it the release of the ad's own
            // reason would hold the pause again, and the app would never resume.
            if (!paused && !shown) {
                shown = true;
                Engine::Current().HoldPause(AppPause::FullScreenAd);
            }
        }
    };
    std::vector<bool> adLog;
    CreateObject("ads").AddComponent<ShowsAdOnResume>().log = &adLog;
    // Made after the ads component so that there is a listener on either side of the one that
    // pauses again.
    Busy& after = CreateObject("after the ads").AddComponent<Busy>();
    world.engine.HoldPause(AppPause::Window);
    world.engine.ReleasePause(AppPause::Window);
    EXPECT_TRUE(world.engine.applicationPaused());
    for (const std::vector<bool>* seen : {&busy.pauses, &adLog, &after.pauses}) {
        EXPECT_EQ(*seen, (std::vector<bool>{true, false, true})) << "every component saw the resume first";
    }
    EXPECT_EQ(system.pauses, (std::vector<bool>{true, false, true}));
    world.engine.ReleasePause(AppPause::FullScreenAd);
    EXPECT_EQ(after.pauses, (std::vector<bool>{true, false, true, false}));
}

// Starts one wait of each kind, pauses for three seconds, which is longer than any of them, and
// checks that none has ended. The waits then go on from where they stood.
TEST_F(AppPauseTest, NoGameFrameRunsWhilePausedButTheRealClockAndTheQueueGoOn) {
    std::vector<std::string> order;
    // A coroutine lambda reaches its captures through the closure object, so the closure must
    // outlive the routine. That is why the three are named locals and not temporaries passed
    // straight to StartRoutine.
    auto seconds = [&]() -> Routine {
        co_await WaitSeconds{0.5f};
        order.push_back("seconds");
    };
    auto realtime = [&]() -> Routine {
        co_await WaitRealtime{0.5f};
        order.push_back("realtime");
    };
    auto frame = [&]() -> Routine {
        co_await NextFrame{};
        order.push_back("frame");
    };
    world.Frame();
    busy.StartRoutine(seconds());
    busy.StartRoutine(realtime());
    busy.StartRoutine(frame());
    busy.Invoke([&] { order.push_back("invoke"); }, 0.5f);
    // Baselines taken after one normal frame, so the checks below measure just what the pause lets
    // through.
    const int updates = busy.updates, late = busy.lateUpdates, fixed = busy.fixedUpdates;
    const long frames = Time::frameCount();
    const double gameTime = Time::time();
    const double realtimeBefore = Time::realtime();
    const int begins = system.begins;

    world.engine.HoldPause(AppPause::Background);
    // Made during the pause, so its Start is still due when the game resumes.
    Busy& late_comer = CreateObject("new").AddComponent<Busy>();
    Destroy(CreateObject("doomed"));
    // Counted after Destroy, yet the doomed object is still in the list. The count therefore drops
    // by one with the first game frame after the release.
    const std::size_t objects = world.engine.scenes().activeScene()->objects().size();
    bool drained = false;
    world.engine.mainThread().Post([&] { drained = true; });
    // Three seconds in steps of 1/60 give the 180 paused frames expected below.
    world.Step(3.0f);

    // The streamed message is evaluated only when the check fails, so front() is never called on
    // an empty vector.
    EXPECT_TRUE(order.empty()) << order.front();
    EXPECT_EQ(busy.updates, updates);
    EXPECT_EQ(busy.lateUpdates, late);
    EXPECT_EQ(busy.fixedUpdates, fixed);
    EXPECT_EQ(late_comer.starts, 0) << "no Start while paused";
    EXPECT_EQ(world.engine.scenes().activeScene()->objects().size(), objects) << "destruction waits for a game frame";
    EXPECT_EQ(Time::frameCount(), frames);
    EXPECT_EQ(Time::time(), gameTime);
    EXPECT_EQ(Time::deltaTime(), 0.0f);
    EXPECT_NEAR(Time::realtime(), realtimeBefore + 3.0, 1e-3) << "the real clock goes on";
    // No pause came earlier in this test, so both real clocks still agreed at the hold; this one
    // must have stood still since.
    EXPECT_NEAR(Time::unpausedRealtime(), realtimeBefore - 0.0, 1e-9) << "the game's real clock does not";
    EXPECT_TRUE(drained) << "finished outside work still comes back";
    EXPECT_EQ(system.begins, begins);
    EXPECT_EQ(system.pausedFrames, 180);
    EXPECT_NEAR(system.pausedTime, 3.0f, 1e-3f);

    world.engine.ReleasePause(AppPause::Background);
    // By now the real clock is more than three seconds on, yet the half-second realtime wait must
    // not end here. It has to be measured on the clock that stops with the pause.
    world.Frame();
    EXPECT_EQ(world.engine.scenes().activeScene()->objects().size(), objects - 1);
    EXPECT_EQ(busy.updates, updates + 1);
    EXPECT_EQ(late_comer.starts, 1);
    EXPECT_EQ(order, std::vector<std::string>{"frame"}) << "half a second of waiting had not passed before the pause";
    // Together with the frame above this passes the half second on both clocks, so the three timed
    // waits end, in the order they were started.
    world.Step(0.5f);
    EXPECT_EQ(order, (std::vector<std::string>{"frame", "seconds", "realtime", "invoke"}));
}

// The load is requested before the hold, so it is already pending when the pause begins. Two
// paused seconds must not move it, and the old scene stays in place.
TEST_F(AppPauseTest, ASceneLoadWaitsForTheResume) {
    std::shared_ptr<SceneLoad> load = world.engine.scenes().LoadSceneAsync("Test");
    world.engine.HoldPause(AppPause::Window);
    world.Step(2.0f);
    EXPECT_EQ(load->progress, 0.0f);
    EXPECT_NE(FindObject("busy"), nullptr);
    world.engine.ReleasePause(AppPause::Window);
    world.Step(1.0f);
    EXPECT_TRUE(load->isDone);
    // The load has dropped the object behind the fixture's busy, so that reference must not be
    // used from here on.
    EXPECT_EQ(FindObject("busy"), nullptr) << "the scene was loaded anew";
}

// Sound has two separate pauses, the app's and the game's, and is silent while either is set. The
// test ends each one while the other is still on.
TEST_F(AppPauseTest, SoundIsPausedWithTheAppAndTheGamesOwnPauseOutlivesTheResume) {
    AudioSystem audio;
    world.engine.AddSystem(audio);
    // The cast is unchecked and relies on AudioSystem using the silent backend by default.
    auto& silent = static_cast<SilentAudioBackend&>(audio.backend());
    auto& speaker = CreateObject("speaker").AddComponent<AudioEmitter>();
    speaker.clip = std::make_shared<AudioClip>(AudioClip{"hum", 100.0f});
    speaker.Play();
    world.Frames(10);
    const float played = speaker.time();

    world.engine.HoldPause(AppPause::Window);
    EXPECT_TRUE(AudioListener::paused());
    EXPECT_TRUE(silent.allPaused());
    world.Step(1.0f);
    EXPECT_EQ(speaker.time(), played) << "no playback while paused";

    AudioListener::SetPause(true); // the game pauses its sound meanwhile
    world.engine.ReleasePause(AppPause::Window);
    EXPECT_TRUE(AudioListener::paused()) << "the app's resume leaves the game's pause alone";
    EXPECT_TRUE(silent.allPaused());
    AudioListener::SetPause(false);
    EXPECT_FALSE(silent.allPaused());
    // Six frames of 1/60 second make the 0.1 added below, so playback goes on from where it
    // stopped, without the paused second.
    world.Frames(6);
    EXPECT_NEAR(speaker.time(), played + 0.1f, 1e-4f);

    // The reverse case: the app's pause is on and the game clears its own, which was not set.
    world.engine.HoldPause(AppPause::FullScreenAd);
    AudioListener::SetPause(false);
    EXPECT_TRUE(silent.allPaused()) << "the game's unpause leaves the app's pause alone";
    world.engine.ReleasePause(AppPause::FullScreenAd);
    EXPECT_FALSE(AudioListener::paused());
}

// The app's sound pause is read through a static call and can outlast the system. It must be
// cleared when the system goes, although the engine is still paused until the release at the end.
TEST_F(AppPauseTest, AnAudioSystemGoneWhilePausedLeavesNoSoundStuck) {
    {
        AudioSystem audio;
        world.engine.AddSystem(audio);
        world.engine.HoldPause(AppPause::Window);
        ASSERT_TRUE(AudioListener::appPaused());
    }
    EXPECT_FALSE(AudioListener::appPaused());
    world.engine.ReleasePause(AppPause::Window);
}

// The first step sets 1 and traces nothing, as the scale is 1 already. After the first 0, the
// second 0, the -2 and the NaN all come out as 0 again and add no event.
TEST(TimeScaleTrace, EachChangeOfTheScaleIsTracedOnce) {
    TestWorld world;
    std::vector<float> scales;
    Trace::SetObserver([&](const nlohmann::json& e) {
        if (e["type"] == "time_scale") {
            scales.push_back(e["scale"].get<float>());
        }
    });
    const struct {
        float set;
        float scale;
    } steps[] = {
        {1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}, {-2.0f, 0.0f}, {std::numeric_limits<float>::quiet_NaN(), 0.0f},
        {0.5f, 0.5f}, {1.0f, 1.0f},
    };
    for (const auto& s : steps) {
        Time::SetTimeScale(s.set);
        // A NaN that got through would fail here, since NaN equals nothing, itself included.
        EXPECT_EQ(Time::timeScale(), s.scale) << s.set;
    }
    Trace::SetObserver(nullptr);
    EXPECT_EQ(scales, (std::vector<float>{0.0f, 0.5f, 1.0f})) << "only changes, negative and NaN taken as 0";
}

// Runs three game seconds with a background period given as start and length. In the first row the
// pause comes at frame 60, one second in, and its two seconds raise the real time from 3 to 5
// while the frames stay at 180.
TEST(HeadlessBackground, TheScriptedBackgroundRunsNoFramesAndComesOnTopOfTheRun) {
    const struct {
        BackgroundPeriod background;
        long frames;
        double real;
        double backgroundSeconds;
        // Both entries of a pair are equal because frameCount stands still during the pause. A
        // period of zero length makes no pause at all, so its list is empty.
        std::vector<long> pauseFrames; // frameCount when the pause changes
    } cases[] = {
        {{1.0, 2.0}, 180, 5.0, 2.0, {60, 60}},
        {{0.0, 0.5}, 180, 3.5, 0.5, {0, 0}},
        {{0.0, 0.0}, 180, 3.0, 0.0, {}},
        {{5.0, 1.0}, 180, 3.0, 0.0, {}}, // after the end of the run
    };
    for (const auto& c : cases) {
        TestWorld world;
        auto& busy = CreateObject("busy").AddComponent<Busy>();
        std::vector<long> changes;
        Trace::SetObserver([&](const nlohmann::json& e) {
            if (e["type"] == "app_pause") {
                changes.push_back(e["frame"].get<long>());
            }
        });
        const HeadlessLoop::Result r = HeadlessLoop::Run(world.engine, 3.0, 1.0f / 60.0f, nullptr, c.background);
        // Cleared in each round, because the observer refers to changes, which ends with the
        // round.
        Trace::SetObserver(nullptr);
        EXPECT_EQ(r.frames, c.frames);
        EXPECT_EQ(busy.updates, c.frames) << "one Update per game frame, none in the background";
        EXPECT_NEAR(r.gameSeconds, 3.0, 1e-3);
        EXPECT_NEAR(r.realSeconds, c.real, 1e-3);
        EXPECT_NEAR(r.backgroundSeconds, c.backgroundSeconds, 1e-3);
        EXPECT_EQ(changes, c.pauseFrames);
        EXPECT_FALSE(world.engine.applicationPaused());
    }
}

// With nobody to release the hold, game time never advances and could not end the run. The limit
// on other pauses does so instead.
TEST(HeadlessBackground, APauseNobodyReleasesEndsTheRunInsteadOfHangingIt) {
    TestWorld world;
    // This frame is not part of the run, so it must not show up in the result's frame count.
    world.Frame();
    world.engine.HoldPause(AppPause::FullScreenAd);
    const HeadlessLoop::Result r = HeadlessLoop::Run(world.engine, 3.0);
    EXPECT_EQ(r.frames, 0);
    // The run stops about one frame past the limit; the tolerance of 0.05 is three frames of 1/60
    // second.
    EXPECT_NEAR(r.realSeconds, HeadlessLoop::MAX_OTHER_PAUSE_SECONDS + 1.0 / 60.0, 0.05);
}
