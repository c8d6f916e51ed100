/*
 * Exercises the queue in front of the analytics service. Events logged before korvaneStatus is
 * Ready wait in the static queueData, and the next LogEvent after readiness sends them, oldest
 * first, ahead of its own. At hand-over an event leaves a key in the settings store, and that key
 * blocks later first-time sends of the same name. The queue and the status outlive a test, so each
 * test begins with a new ServiceWorld or a call to ServiceWorld::Reset.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/services/fakes/FakeDependencyCheck.h"
#include "engine/services/fakes/FakeHttpClient.h"
#include "engine/services/fakes/FakeRemoteConfigService.h"
#include "game/services/CoreAnalytic.h"
#include "game/services/KorvaneSDK.h"
#include "tests/support/ServiceWorld.h"
#include "tests/support/TempDir.h"

using engine::AnalyticsParam;
using engine::LogLevel;
using Quessa::Drovik::SDKs::Analytic::CoreAnalytic;

namespace {

// The range is half-open: Numbered("e", 0, 3) gives e0, e1 and e2.
std::vector<std::string> Numbered(const std::string& prefix, int from, int to) {
    std::vector<std::string> names;
    for (int i = from; i < to; ++i) {
        names.push_back(prefix + std::to_string(i));
    }
    return names;
}

} // namespace

TEST(CoreAnalytic, EventsBeforeReadinessGoOutInOrderInOneBurstWithTheNextEvent) {
    ServiceWorld s;
    CoreAnalytic::LogEvent("a");
    CoreAnalytic::LogEvent(false, "b");
    // The plain, every-time and first-time forms share one queue, so their relative order survives
    // the wait.
    CoreAnalytic::LogEvent(true, "c");
    EXPECT_TRUE(s.sent().empty());
    EXPECT_EQ(CoreAnalytic::queueData.size(), 3u);
    s.world.Frames(10);
    EXPECT_TRUE(s.sent().empty()) << "no timer flushes the queue";

    KorvaneSDK::korvaneStatus = KorvaneStatus::Ready;
    // Becoming ready sends nothing by itself; the next LogEvent call drains the queue, which is
    // why a, b and c leave just ahead of d.
    EXPECT_TRUE(s.sent().empty());
    CoreAnalytic::LogEvent("d");
    EXPECT_EQ(s.sent(), (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_TRUE(CoreAnalytic::queueData.empty());
    CoreAnalytic::LogEvent("e");
    EXPECT_EQ(s.sent().size(), 5u);
}

TEST(CoreAnalytic, TheQueueHoldsFiftyAndDropsTheRestWithAWarning) {
    ServiceWorld s;
    engine::LogCapture log;
    // These are 51 names, one more than fits: e0 to e49 fill the queue and e50 is refused.
    for (const std::string& name : Numbered("e", 0, 51)) {
        CoreAnalytic::LogEvent(true, name);
    }
    EXPECT_EQ(CoreAnalytic::queueData.size(), 50u);
    EXPECT_EQ(log.Count(LogLevel::Warning, "Event e50 dropped"), 1);

    // Ready, but the queue is still full: the next event is dropped too and the 50 go out.
    KorvaneSDK::korvaneStatus = KorvaneStatus::Ready;
    CoreAnalytic::LogEvent(true, "late");
    EXPECT_EQ(s.sent(), Numbered("e", 0, 50));
    EXPECT_TRUE(CoreAnalytic::queueData.empty());
    EXPECT_EQ(log.Count(LogLevel::Warning, "Event late dropped"), 1);
    // Dropped first-time events were never handed over, so they are not remembered.
    EXPECT_FALSE(s.memoryStore.HasKey("e50"));
    EXPECT_FALSE(s.memoryStore.HasKey("late"));
    EXPECT_EQ(s.memoryStore.GetInt("e49"), 1);
    // With no key stored for it and the queue now empty, the same first-time name goes out on a
    // second try.
    CoreAnalytic::LogEvent(true, "late");
    EXPECT_EQ(s.sent().back(), "late");
}

// Two scopes over one database file stand for two runs. Each opens its own store, so what the
// second run knows about the first can only have come from the file.
TEST(CoreAnalytic, AFirstTimeEventGoesOutOncePerDeviceAcrossRuns) {
    TempDir dir;
    const auto file = dir.path() / "settings.db";
    {
        engine::SettingsStore store(file);
        ServiceWorld s({}, false, &store);
        // Waiting when the run ends: not remembered, so the next run sends it.
        CoreAnalytic::LogEvent(true, "first_waiting");
        EXPECT_FALSE(store.HasKey("first_waiting"));
        KorvaneSDK::korvaneStatus = KorvaneStatus::Ready;
        // This call drains first_waiting before sending its own event, so an event that waited
        // earlier in the run keeps its place.
        CoreAnalytic::LogEvent(true, "first_close_tutorial");
        CoreAnalytic::LogEvent(false, "every_time");
        EXPECT_EQ(s.sent(), (std::vector<std::string>{"first_waiting", "first_close_tutorial", "every_time"}));
        EXPECT_EQ(store.GetInt("first_close_tutorial"), 1);
        EXPECT_EQ(store.GetInt("every_time"), 1) << "every-time sends leave their key too";
        // Going back to Init makes the next event wait again, so first_unsent is still queued,
        // without a key, when the run ends.
        KorvaneSDK::korvaneStatus = KorvaneStatus::Init;
        CoreAnalytic::LogEvent(true, "first_unsent");
        // The run ends without saving the store: the keys written at hand-over were saved then.
    }
    {
        engine::SettingsStore store(file);
        ServiceWorld s({}, false, &store);
        KorvaneSDK::korvaneStatus = KorvaneStatus::Ready;
        engine::LogCapture log;
        CoreAnalytic::LogEvent(true, "first_close_tutorial");
        // The first run sent this name in the every-time form, but the key it left blocks the
        // first-time form here. That makes two cancelled events in this run, and first_unsent is
        // the only one of the three to go out.
        CoreAnalytic::LogEvent(true, "every_time");
        CoreAnalytic::LogEvent(true, "first_unsent");
        EXPECT_EQ(s.sent(), (std::vector<std::string>{"first_unsent"}));
        EXPECT_EQ(log.Count(LogLevel::Warning, "Event first_close_tutorial log cancelled, this is first time event "
                                               "and had been logged already"),
                  1);
        EXPECT_EQ(log.Count(LogLevel::Warning, "log cancelled"), 2);
        CoreAnalytic::LogEvent(false, "first_close_tutorial");
        EXPECT_EQ(s.sent().back(), "first_close_tutorial") << "the every-time form sends regardless";
    }
}

TEST(CoreAnalytic, AFirstTimeEventAlreadyWaitingIsNotQueuedTwice) {
    ServiceWorld s;
    engine::LogCapture log;
    CoreAnalytic::LogEvent(true, "first_click_play");
    // No key exists while the event waits, so the duplicate has to be recognised in the queue
    // itself.
    CoreAnalytic::LogEvent(true, "first_click_play");
    CoreAnalytic::LogEvent(false, "click_play");
    CoreAnalytic::LogEvent(false, "click_play");
    // One first_click_play and two click_play: repeats are refused for first-time events only.
    EXPECT_EQ(CoreAnalytic::queueData.size(), 3u);
    EXPECT_EQ(log.Count(LogLevel::Warning, "first_click_play log cancelled"), 1);
    KorvaneSDK::korvaneStatus = KorvaneStatus::Ready;
    CoreAnalytic::LogEvent(false, "click_play");
    EXPECT_EQ(s.sent(), (std::vector<std::string>{"first_click_play", "click_play", "click_play", "click_play"}));
    // The queue is empty by now, so the stored key is what stops this one.
    CoreAnalytic::LogEvent(true, "first_click_play");
    EXPECT_EQ(s.sent().size(), 4u) << "sent once, remembered since";
}

TEST(CoreAnalytic, ParametersArriveTypedInTheirOrder) {
    ServiceWorld s;
    KorvaneSDK::korvaneStatus = KorvaneStatus::Ready;
    // Twelve parameters go in and nine come out. Integers arrive as 64-bit, floats as double,
    // enums as their names and a bool as the text True. The last three, one without a value, one
    // without a name and one with a null string, are left out while the event itself is still
    // sent.
    CoreAnalytic::LogEvent(false, "log_score",
                           {{"score", 14},
                            {"big", std::int64_t{1} << 40},
                            {"ratio", 0.5f},
                            {"precise", 0.1},
                            {"mode", GameMode::COIN},
                            {"difficult", GameDifficult::HARD},
                            {"status", KorvaneStatus::Ready},
                            {"free", true},
                            {"text", "abc"},
                            {"missing", AnalyticValue()},
                            {"", 3},
                            {"null", static_cast<const char*>(nullptr)}});
    ASSERT_EQ(s.fakes.analytics.events().size(), 1u);
    // The shift by 40 would be lost in a 32-bit integer, and 0.5f widens to double without
    // rounding, so exact comparison holds for both.
    const engine::AnalyticsParams expected = {
        {"score", std::int64_t{14}},
        {"big", std::int64_t{1} << 40},
        {"ratio", 0.5},
        {"precise", 0.1},
        {"mode", std::string("COIN")},
        {"difficult", std::string("HARD")},
        {"status", std::string("Ready")},
        {"free", std::string("True")},
        {"text", std::string("abc")},
    };
    EXPECT_EQ(s.fakes.analytics.events()[0].params, expected);
    CoreAnalytic::LogEvent(false, "empty", {});
    EXPECT_TRUE(s.fakes.analytics.events()[1].params.empty());
}

TEST(CoreAnalytic, TheDeveloperTraceLineListsTheParameters) {
    ServiceWorld s;
    engine::LogCapture log;
    // The status is never set to Ready here, so both events merely wait; the trace line is written
    // at the call, not at the sending.
    CoreAnalytic::LogEvent(false, "log_score", {{"score", 14}, {"mode", GameMode::SURVIVAL}});
    CoreAnalytic::LogEvent(false, "plain");
#ifndef NDEBUG
    EXPECT_TRUE(log.Contains(
        "[vanta-script] [EVENT TRACKING] KorvaneEvent: log_score{  score : \"14\"; mode : \"SURVIVAL\"; }"));
    EXPECT_TRUE(log.Contains("[vanta-script] [EVENT TRACKING] KorvaneEvent: plain"));
#endif
    // An event without parameters gets no braces. This check stands outside the #ifndef because it
    // holds in either build.
    EXPECT_FALSE(log.Contains("plain{"));
}

TEST(CoreAnalytic, BatchModeSendsAndQueuesNothing) {
    // The second argument turns batch mode on. With the status Ready, a missing event cannot be
    // explained by waiting, and the first-time event must leave no key either.
    ServiceWorld s({}, true);
    KorvaneSDK::korvaneStatus = KorvaneStatus::Ready;
    CoreAnalytic::LogEvent(true, "first_flow_home_appear");
    CoreAnalytic::LogEvent("home_screen_appear");
    EXPECT_TRUE(s.sent().empty());
    EXPECT_TRUE(CoreAnalytic::queueData.empty());
    EXPECT_FALSE(s.memoryStore.HasKey("first_flow_home_appear"));
}

namespace {

// Throws once for one event name, as a service with a broken connection might.
class FlakyAnalytics : public engine::AnalyticsService {
public:
    std::string failOn;
    std::vector<std::string> received;
    void LogEvent(std::string_view name, const engine::AnalyticsParams&) override {
        if (name == failOn) {
            // Clearing failOn before the throw limits the failure to one call, so a retry of the
            // same name succeeds. The name is recorded only when nothing was thrown.
            failOn.clear();
            throw std::runtime_error("connection reset");
        }
        received.emplace_back(name);
    }
};

} // namespace

TEST(CoreAnalytic, AnErrorMidSendKeepsWhatWasNotHandedOverAndSendsNothingTwice) {
    engine::SettingsStore store;
    // The store is shared before the first event, because the keys checked below are written to it
    // at hand-over.
    engine::SettingsStore::SetShared(&store);
    ServiceWorld::Reset();
    TestWorld world;
    {
        engine::Services services(world.engine, {});
        auto flaky = std::make_unique<FlakyAnalytics>();
        // The reference is taken before the pointer moves into services, which owns the object
        // from then on, and is good until this scope closes.
        FlakyAnalytics& analytics = *flaky;
        services.SetAnalytics(std::move(flaky));
        analytics.failOn = "b";

        CoreAnalytic::LogEvent(true, "a");
        CoreAnalytic::LogEvent(true, "b");
        CoreAnalytic::LogEvent(true, "c");
        KorvaneSDK::korvaneStatus = KorvaneStatus::Ready;
        engine::LogCapture log;
        // The event d joins the queue, then the drain sends a, fails at b and stops. The error is
        // logged rather than passed to the caller; a is out with its key stored, and b, c and d
        // remain, three in all.
        CoreAnalytic::LogEvent(true, "d");
        EXPECT_EQ(log.Count(LogLevel::Error, "[EVENT TRACKING ERROR] connection reset"), 1);
        EXPECT_EQ(analytics.received, (std::vector<std::string>{"a"}));
        ASSERT_EQ(CoreAnalytic::queueData.size(), 3u);
        EXPECT_EQ(CoreAnalytic::queueData[0].name, "b");
        EXPECT_TRUE(store.HasKey("a"));
        EXPECT_FALSE(store.HasKey("b"));

        // The failure is used up, so the drain resumes at b and finishes with e. Since a left the
        // queue before the error, it is not sent a second time.
        CoreAnalytic::LogEvent(false, "e");
        EXPECT_EQ(analytics.received, (std::vector<std::string>{"a", "b", "c", "d", "e"}));
        EXPECT_TRUE(CoreAnalytic::queueData.empty());
    }
    ServiceWorld::Reset();
    // The store is a local variable, so the shared pointer is cleared before it is destroyed and
    // the next test cannot pick up a dangling one.
    engine::SettingsStore::SetShared(nullptr);
}

TEST(CoreAnalytic, WithoutOutsideServicesNothingIsQueued) {
    ServiceWorld::Reset();
    TestWorld world;
    // There are no Services in this world, and the event is dropped at once instead of filling the
    // static queue.
    CoreAnalytic::LogEvent(true, "first_gamescene_loaded");
    EXPECT_TRUE(CoreAnalytic::queueData.empty());
}
