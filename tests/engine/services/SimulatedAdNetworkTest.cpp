/*
 * Drives the simulated ad network through loading, showing, closing and paying rewards, and
 * compares what it reports with exact lists. A test sets the options first, then calls world.Make
 * to build the network, sends requests and steps frames. Notifications arrive as lines of text in
 * world.seen, such as "rewarded loaded", which most checks read; others look at the placeholder on
 * screen, the engine's pause state or the trace. Tests that loop over cases drop the network and
 * clear the list before each one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "support/AdNetworkWorld.h"

namespace {

using engine::AdErrorCode;
using engine::AdFormat;
using Strings = std::vector<std::string>;

constexpr const char* UNIT = "0123456789abcdef";

class SimulatedAdNetworkTest : public testing::Test {
protected:
    // Gives the settings of one format by reference. The tests change them before world.Make
    // builds the network.
    engine::AdFormatSimulation& sim(AdFormat f) { return world.options.ads.of(f); }
    // Frames until `what` is seen; how many seconds of real time that took (-1: not within `limit`).
    double SecondsUntil(const std::string& what, double limit = 30.0) {
        // The list is searched before the first frame is run, so a line that is already there
        // gives a time of 0.
        const double start = engine::Time::realtime();
        while (engine::Time::realtime() - start < limit) {
            for (const std::string& s : world.seen) {
                if (s == what) {
                    return engine::Time::realtime() - start;
                }
            }
            world.Frame();
        }
        // A negative time fails the caller's lower bound even for a latency of 0, since -1 is less
        // than -0.001.
        return -1.0;
    }
    int Count(const std::string& what) const {
        // Counts whole lines that are equal, so "rewarded loadFailed" without its code would match
        // nothing.
        return static_cast<int>(std::count(world.seen.begin(), world.seen.end(), what));
    }

    AdNetworkWorld world;
};

TEST_F(SimulatedAdNetworkTest, EachFormatAnswersALoadAfterItsLatencyAndNotBeforeFilledOrNot) {
    struct Case {
        AdFormat format;
        // Set as the format's latency, and then also the time that the answer is measured against.
        double loadSeconds;
        bool fills;
        AdErrorCode code = AdErrorCode::NoFill; // of an unfilled load
    };
    const std::vector<Case> cases = {
        {AdFormat::Interstitial, 0.0, true},
        {AdFormat::Interstitial, 2.5, true},
        {AdFormat::Interstitial, 2.5, false},
        {AdFormat::Rewarded, 1.0, true},
        {AdFormat::Rewarded, 1.0, false},
        {AdFormat::AppOpen, 4.0, true},
        {AdFormat::AppOpen, 4.0, false},
        {AdFormat::Banner, 3.0, true},
        {AdFormat::Banner, 3.0, false},
        {AdFormat::MediumRectangle, 2.0, false},
        // A tester's code is a network's answer, not a refusal: it takes the latency too.
        {AdFormat::Rewarded, 1.5, false, AdErrorCode::InvalidRequest},
    };
    for (const Case& c : cases) {
        const std::string name(engine::AdFormatName(c.format));
        SCOPED_TRACE(name + " " + std::to_string(c.loadSeconds) + (c.fills ? " filled" : " unfilled"));
        // The old network goes before the list is cleared, so nothing it might still report can
        // count for the next case.
        world.network.reset();
        world.seen.clear();
        // Puts the settings of all formats back to their defaults, so a case does not inherit what
        // an earlier one set.
        world.options.ads = {};
        sim(c.format).loadSeconds = c.loadSeconds;
        // A fill of exactly 1 or 0 takes chance out of the case.
        sim(c.format).fill = c.fills ? 1.0 : 0.0;
        sim(c.format).failureCodes = {c.code};
        auto& ads = world.Make();
        // Banner formats start loading when they are created. Load is for full-screen formats and
        // refuses a banner, as the test of refused requests shows.
        if (engine::IsFullScreen(c.format)) {
            ads.Load(c.format, UNIT);
        } else {
            ads.CreateBanner(c.format, UNIT, engine::AdPosition::BottomCenter);
        }
        EXPECT_TRUE(world.seen.empty()) << "never inside the call";
        const double took =
            SecondsUntil(name + (c.fills ? " loaded" : " loadFailed " + std::string(engine::AdErrorCodeName(c.code))));
        // An answer can only come on a frame, so it may be up to one frame late but never early. A
        // load of 2.5 seconds has to end between 2.499 and 2.501 plus one frame.
        EXPECT_GE(took, c.loadSeconds - 1e-3);
        EXPECT_LE(took, c.loadSeconds + TestWorld::FRAME + 1e-3);
        EXPECT_EQ(world.seen.size(), 1u);
        // Only full-screen ads are held ready for a later show; a banner answers false here even
        // when it was filled.
        EXPECT_EQ(ads.IsReady(c.format, UNIT), engine::IsFullScreen(c.format) && c.fills);
    }
}

TEST_F(SimulatedAdNetworkTest, FillDecidesHowManyLoadsFindAnAd) {
    struct Case {
        double fill;
        // The band is 30 on either side of the mean: a fill of 0.25 gives 100 of 400, so 70 to
        // 130, and 0.8 gives 320, so 290 to 350. That is over three standard deviations, which are
        // about 8.7 and 8.
        int minFilled;
        int maxFilled;
    };
    // 400 loads each; a seeded run gives the same count every time, within a wide band of the rate.
    for (const Case& c : std::vector<Case>{{0.0, 0, 0}, {1.0, 400, 400}, {0.25, 70, 130}, {0.8, 290, 350}}) {
        SCOPED_TRACE(c.fill);
        world.network.reset();
        world.seen.clear();
        sim(AdFormat::Rewarded).fill = c.fill;
        sim(AdFormat::Rewarded).loadSeconds = 0.0;
        auto& ads = world.Make();
        for (int i = 0; i < 400; ++i) {
            // Each load has a unit of its own, and without latency a single frame is enough to
            // answer them all.
            ads.Load(AdFormat::Rewarded, "unit " + std::to_string(i));
        }
        world.Frame();
        const int filled = Count("rewarded loaded");
        // The two counts must add up to 400, so a lost or doubled answer shows even when the
        // filled count is inside its band.
        EXPECT_EQ(filled + Count("rewarded loadFailed NoFill"), 400);
        EXPECT_GE(filled, c.minFilled);
        EXPECT_LE(filled, c.maxFilled);
    }
}

TEST_F(SimulatedAdNetworkTest, FailedLoadsReportTheConfiguredCodesInOrderAndStartOver) {
    struct Case {
        std::vector<AdErrorCode> codes;
        // There are five loads in each case, more than there are codes, so the list has to wrap.
        // With three codes the fourth load reports the first code again.
        Strings expected;
    };
    const std::vector<Case> cases = {
        {{AdErrorCode::NoFill}, {"NoFill", "NoFill", "NoFill", "NoFill", "NoFill"}},
        {{AdErrorCode::Timeout, AdErrorCode::NetworkError, AdErrorCode::NoFill},
         {"Timeout", "NetworkError", "NoFill", "Timeout", "NetworkError"}},
        {{AdErrorCode::InternalError, AdErrorCode::InternalError, AdErrorCode::Timeout},
         {"InternalError", "InternalError", "Timeout", "InternalError", "InternalError"}},
    };
    for (const Case& c : cases) {
        world.network.reset();
        world.seen.clear();
        sim(AdFormat::Interstitial).fill = 0.0;
        sim(AdFormat::Interstitial).failureCodes = c.codes;
        auto& ads = world.Make();
        Strings expected;
        for (std::size_t i = 0; i < c.expected.size(); ++i) {
            ads.Load(AdFormat::Interstitial, UNIT);
            // Lets one load be answered before the next is sent. The latency is left at its
            // default here, which has to stay below 1.1 seconds for this to hold.
            world.Seconds(1.1);
            expected.push_back("interstitial loadFailed " + c.expected[i]);
        }
        EXPECT_EQ(world.seen, expected);
    }
}

TEST_F(SimulatedAdNetworkTest, RefusedRequestsFailAtTheNextFrameWithTheirReason) {
    // With a latency this long, an answer on the next frame can only be a refusal, not the outcome
    // of a load.
    sim(AdFormat::Rewarded).loadSeconds = 5.0;
    // Passing false leaves the network uninitialized, which both requests below must report.
    auto& ads = world.Make(false);
    ads.Load(AdFormat::Rewarded, UNIT);
    ads.Show(AdFormat::Rewarded, UNIT, "Revive");
    world.Frame();
    EXPECT_EQ(world.seen, (Strings{"rewarded loadFailed NotInitialized", "rewarded displayFailed NotInitialized"}));

    world.seen.clear();
    ads.Initialize(nullptr);
    // Gives the initialization time to complete, so the next refusals have other reasons than
    // NotInitialized.
    world.Seconds(1.0);
    // Four requests with four faults: an empty unit, a unit with no ad (its earlier load was
    // refused), a banner sent to Load and a banner format sent to Show. The answers keep the order
    // of the requests.
    ads.Load(AdFormat::Rewarded, "");
    ads.Show(AdFormat::Rewarded, UNIT, "Revive");
    ads.Load(AdFormat::Banner, UNIT);
    ads.Show(AdFormat::MediumRectangle, UNIT, "");
    world.Frame();
    EXPECT_EQ(world.seen,
              (Strings{"rewarded loadFailed InvalidRequest", "rewarded displayFailed NotReady",
                       "banner loadFailed InvalidRequest", "mediumRectangle displayFailed InvalidRequest"}));
}

TEST_F(SimulatedAdNetworkTest, DisplayFailureUsesTheAdUpAndSendsOnlyDisplayFailed) {
    // The run with failure 0 is the control: the same steps must then give a normal display and
    // close.
    for (double failure : {0.0, 1.0}) {
        SCOPED_TRACE(failure);
        world.network.reset();
        world.seen.clear();
        sim(AdFormat::Interstitial).loadSeconds = 0.0;
        sim(AdFormat::Interstitial).displayFailure = failure;
        world.options.auto_close = true;
        auto& ads = world.Make();
        ads.Load(AdFormat::Interstitial, UNIT);
        world.Frame();
        ads.Show(AdFormat::Interstitial, UNIT, "Retry");
        // Checked before any frame has run: Show takes the ad out of stock at once, whether or not
        // the display will fail.
        EXPECT_FALSE(ads.IsReady(AdFormat::Interstitial, UNIT));
        world.Seconds(6.0);
        const Strings expected = failure > 0.0
                                     ? Strings{"interstitial loaded", "interstitial displayFailed DisplayFailed"}
                                     : Strings{"interstitial loaded", "interstitial displayed", "interstitial hidden"};
        EXPECT_EQ(world.seen, expected);
        // Holds for both runs: a display that failed must not leave a pause behind, and one that
        // closed must have given it back.
        EXPECT_FALSE(world.engine.applicationPaused());
    }
}

TEST_F(SimulatedAdNetworkTest, TheRewardIsPaidWhenTheCountdownEndsAndNeverForAnEarlyClose) {
    struct Case {
        const char* name;
        bool autoClose;
        // The chance that a self-closing ad is closed before its countdown ends; 1.0 makes it
        // certain.
        double earlyClose;
        double closeAt; // the player's close, seconds after display; < 0: none
        Strings expected;
    };
    const Strings watched = {"rewarded displayed", "rewarded reward", "rewarded hidden"};
    const Strings skipped = {"rewarded displayed", "rewarded hidden"};
    // The countdown is 3 seconds in all rows. A player's close at 1.5 comes before its end and
    // loses the reward, one at 3.5 comes after it and keeps the reward. The last row sets
    // earlyClose to 1.0 with auto_close off, where it must have no effect.
    const std::vector<Case> cases = {
        {"self-closing run", true, 0.0, -1.0, watched},
        {"scripted early close", true, 1.0, -1.0, skipped},
        {"player skips", false, 0.0, 1.5, skipped},
        {"player closes after the reward", false, 0.0, 3.5, watched},
        {"early-close chance is the script's, not the player's", false, 1.0, 3.5, watched},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world.network.reset();
        world.seen.clear();
        world.options.auto_close = c.autoClose;
        sim(AdFormat::Rewarded).loadSeconds = 0.0;
        sim(AdFormat::Rewarded).closeAfterSeconds = 3.0;
        sim(AdFormat::Rewarded).earlyClose = c.earlyClose;
        auto& ads = world.Make();
        ads.Load(AdFormat::Rewarded, UNIT);
        world.Frame();
        // Drops the "loaded" line, so the expected lists begin with the display.
        world.seen.clear();
        ads.Show(AdFormat::Rewarded, UNIT, "Revive");
        world.Frame();
        ASSERT_TRUE(ads.fullScreenShowing());
        const double shownAt = engine::Time::realtime();
        if (c.closeAt >= 0.0) {
            world.Seconds(c.closeAt);
            // A rewarded ad accepts a close at any point of its countdown, at the price of the
            // reward. An interstitial refuses one until the countdown is over.
            EXPECT_TRUE(ads.RequestClose());
        }
        // Steps to 2.9 seconds after the display, just short of the countdown's 3. After a close
        // at 1.5 that leaves 1.4 seconds to run.
        world.Seconds(2.9 - (engine::Time::realtime() - shownAt));
        // Only the run that closes itself with no early close is sure to be still counting down
        // here.
        if (c.closeAt < 0.0 && c.earlyClose == 0.0) {
            EXPECT_EQ(Count("rewarded reward"), 0) << "no reward before the countdown ends";
        }
        world.Seconds(5.0);
        EXPECT_EQ(world.seen, c.expected);
        EXPECT_FALSE(ads.fullScreenShowing());
    }
}

TEST_F(SimulatedAdNetworkTest, AnInterstitialClosesOnlyOnceItsCountdownIsOverAndByEscapeToo) {
    sim(AdFormat::Interstitial).loadSeconds = 0.0;
    sim(AdFormat::Interstitial).closeAfterSeconds = 2.0;
    auto& ads = world.Make();
    ads.Load(AdFormat::Interstitial, UNIT);
    world.Frame();
    ads.Show(AdFormat::Interstitial, UNIT, "InGame");
    world.Frame();
    EXPECT_EQ(ads.placeholder().countdownText(), "Close in 2");
    EXPECT_FALSE(ads.placeholder().closeButtonShown());
    // An Escape during the countdown must be dropped and not kept for later: the ad is still up
    // more than ten seconds after this tap.
    world.hand.TapKey(engine::Key::Escape);
    world.Seconds(1.0);
    // The refusal leaves the countdown running, as the text on the next line shows.
    EXPECT_FALSE(ads.RequestClose());
    EXPECT_EQ(ads.placeholder().countdownText(), "Close in 1");
    world.Seconds(1.0);
    EXPECT_TRUE(ads.placeholder().closeButtonShown());
    EXPECT_EQ(ads.placeholder().closeText(), "Close");
    EXPECT_TRUE(ads.fullScreenShowing()) << "a window run waits for the hand";
    // With auto_close left unset, the end of the countdown only offers the button. No amount of
    // waiting closes the ad.
    world.Seconds(10.0);
    EXPECT_TRUE(ads.fullScreenShowing());
    world.hand.TapKey(engine::Key::Escape);
    world.Frame();
    EXPECT_TRUE(ads.fullScreenShowing()) << "the key's own frame still shows the ad";
    world.Frame();
    EXPECT_FALSE(ads.fullScreenShowing());
    EXPECT_FALSE(ads.placeholder().fullScreenShown());
    EXPECT_EQ(Count("interstitial hidden"), 1);
}

TEST_F(SimulatedAdNetworkTest, TheCloseButtonTakesATouch) {
    sim(AdFormat::AppOpen).loadSeconds = 0.0;
    sim(AdFormat::AppOpen).closeAfterSeconds = 1.0;
    auto& ads = world.Make();
    ads.Load(AdFormat::AppOpen, UNIT);
    world.Frame();
    ads.Show(AdFormat::AppOpen, UNIT, "");
    // Goes past the countdown of 1 second, because the button is not there before it ends.
    world.Seconds(1.5);
    ASSERT_TRUE(ads.placeholder().closeButtonShown());
    // Away from the button: a click on the ad, which stays.
    world.hand.Tap({640.0f, 360.0f});
    world.Frames(3);
    EXPECT_TRUE(ads.fullScreenShowing());
    // The button is found by its distance from the edges of the screen, 75 across and 50 down or
    // up, so the tap follows the screen's size.
    const glm::vec2 screen = engine::Input::screenSize();
    world.hand.Tap({screen.x - 75.0f, screen.y - 50.0f});
    world.Frames(3);
    EXPECT_FALSE(ads.fullScreenShowing());
    // The tap on the ad itself adds no line of its own to the list.
    EXPECT_EQ(world.seen, (Strings{"appOpen loaded", "appOpen displayed", "appOpen hidden"}));
}

// Records the app's pause hook and the network's notifications in one list.
struct PauseRecorder : engine::Component {
    // Borrowed and not checked for null, so it has to be set before the first pause. The test
    // points it at world.seen, which puts pauses and ad notifications in one order.
    Strings* out = nullptr;
    void OnApplicationPause(bool paused) override { out->push_back(paused ? "pause" : "resume"); }
};

TEST_F(SimulatedAdNetworkTest, AFullScreenAdHoldsTheAppPauseAndReleasesItBeforeHidden) {
    for (AdFormat format : {AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::AppOpen}) {
        SCOPED_TRACE(engine::AdFormatName(format));
        world.network.reset();
        world.seen.clear();
        world.options.auto_close = true;
        sim(format).loadSeconds = 0.0;
        sim(format).closeAfterSeconds = 2.0;
        auto& ads = world.Make();
        engine::SceneObject& o = engine::CreateObject("recorder");
        o.AddComponent<PauseRecorder>().out = &world.seen;
        // Starts as true, so the check below also fails when hidden is never sent.
        bool pausedAtHidden = true;
        ads.notifications(format).hidden.Subscribe([&] { pausedAtHidden = world.engine.applicationPaused(); });
        ads.Load(format, UNIT);
        world.Frame();
        ads.Show(format, UNIT, "p");
        world.Frame();
        EXPECT_TRUE(world.engine.applicationPaused());
        world.Seconds(1.0);
        EXPECT_TRUE(world.engine.applicationPaused()) << "held for the whole countdown";
        // Brings the time since the show to about 2.5 seconds, past the countdown of 2, so the ad
        // has closed itself.
        world.Seconds(1.5);
        EXPECT_FALSE(world.engine.applicationPaused());
        EXPECT_FALSE(pausedAtHidden);
        const std::string name(engine::AdFormatName(format));
        // The pause encloses the notifications: it is taken before "displayed" and given back
        // before "hidden", so a handler of hidden finds the app running again. Only the rewarded
        // format has a reward line between them.
        Strings expected = {name + " loaded", "pause", name + " displayed"};
        if (format == AdFormat::Rewarded) {
            expected.push_back(name + " reward");
        }
        expected.push_back("resume");
        expected.push_back(name + " hidden");
        EXPECT_EQ(world.seen, expected);
        // A recorder left behind would write to the same list, and the next case would see each
        // pause twice.
        engine::Destroy(o);
        world.Frame();
    }
}

TEST_F(SimulatedAdNetworkTest, AnAppPausedAlreadyIsNotResumedByTheAd) {
    sim(AdFormat::Interstitial).loadSeconds = 0.0;
    world.options.auto_close = true;
    auto& ads = world.Make();
    ads.Load(AdFormat::Interstitial, UNIT);
    world.Frame();
    ads.Show(AdFormat::Interstitial, UNIT, "");
    // The pause is now also held from outside the ad, before a frame has run since Show. Closing
    // the ad may give back only the ad's own hold.
    world.engine.SetApplicationPaused(true);
    // The ad still counts down and closes while the app is paused, or the "hidden" line below
    // would be missing.
    world.Seconds(8.0);
    EXPECT_EQ(Count("interstitial hidden"), 1);
    EXPECT_TRUE(world.engine.applicationPaused());
    world.engine.SetApplicationPaused(false);
}

TEST_F(SimulatedAdNetworkTest, ASecondFullScreenShowIsRefusedWhileOneIsOnScreen) {
    world.options.auto_close = true;
    sim(AdFormat::Interstitial).loadSeconds = 0.0;
    sim(AdFormat::Rewarded).loadSeconds = 0.0;
    auto& ads = world.Make();
    ads.Load(AdFormat::Interstitial, UNIT);
    ads.Load(AdFormat::Rewarded, UNIT);
    world.Frame();
    world.seen.clear();
    ads.Show(AdFormat::Interstitial, UNIT, "a");
    // Asked for in the same frame as the first show, so the first must already count as being on
    // screen before any frame has run.
    ads.Show(AdFormat::Rewarded, UNIT, "b");
    world.Seconds(10.0);
    EXPECT_EQ(world.seen,
              (Strings{"interstitial displayed", "rewarded displayFailed AlreadyShowing", "interstitial hidden"}));
    // This differs from a failed display, which uses the ad up: here the rewarded ad can still be
    // shown later.
    EXPECT_TRUE(ads.IsReady(AdFormat::Rewarded, UNIT)) << "a refused show keeps the ad";
}

TEST_F(SimulatedAdNetworkTest, AppOpenUnitsFollowTheirTiersAndTheSwitch) {
    struct Case {
        const char* name;
        bool enabled;
        // Entry i decides for the i-th of the configured units and goes before the fill. In the
        // first case the fill is 0, yet units 2 and 3 load because their entries are true.
        std::vector<bool> tiers;
        double fill;
        Strings expected; // for the units 1, 2, 3
    };
    const std::vector<Case> cases = {
        {"fail, success, success",
         true,
         {false, true, true},
         0.0,
         {"appOpen loadFailed NoFill", "appOpen loaded", "appOpen loaded"}},
        {"all fail despite full fill",
         true,
         {false, false, false},
         1.0,
         {"appOpen loadFailed NoFill", "appOpen loadFailed NoFill", "appOpen loadFailed NoFill"}},
        {"units past the list draw from the fill",
         true,
         {false},
         1.0,
         {"appOpen loadFailed NoFill", "appOpen loaded", "appOpen loaded"}},
        {"switched off",
         false,
         {true, true, true},
         1.0,
         {"appOpen loadFailed NoFill", "appOpen loadFailed NoFill", "appOpen loadFailed NoFill"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world.network.reset();
        world.seen.clear();
        // The position in this list ties a unit to its tier entry, so the loads below use the same
        // names.
        world.options.appOpenUnits = {"tier-one", "tier-two", "tier-three"};
        world.options.ads.appOpenEnabled = c.enabled;
        world.options.ads.appOpenTiers = c.tiers;
        sim(AdFormat::AppOpen).fill = c.fill;
        auto& ads = world.Make();
        for (const char* unit : {"tier-one", "tier-two", "tier-three"}) {
            ads.Load(AdFormat::AppOpen, unit);
            world.Seconds(1.1);
        }
        EXPECT_EQ(world.seen, c.expected);
    }
}

TEST_F(SimulatedAdNetworkTest, EveryInitializeCompletesOnceAlsoWhenAskedAgainFromACompletion) {
    auto& ads = world.Make(false);
    Strings done;
    ads.Initialize([&] {
        done.push_back("first");
        // Asked for while the completions are being run. It must neither be lost nor overtake
        // "second", which was already waiting.
        ads.Initialize([&] { done.push_back("from inside"); });
    });
    ads.Initialize([&] { done.push_back("second"); });
    // An empty completion is allowed and adds nothing to the list.
    ads.Initialize(nullptr);
    world.Seconds(1.0);
    EXPECT_EQ(done, (Strings{"first", "second", "from inside"}));
    ads.Initialize([&] { done.push_back("late"); });
    // Even when the network is already initialized, the completion waits for a later frame and is
    // not run inside the call.
    EXPECT_EQ(done.size(), 3u);
    world.Seconds(1.0);
    EXPECT_EQ(done, (Strings{"first", "second", "from inside", "late"}));
}

TEST_F(SimulatedAdNetworkTest, ABannerShowsAsAStripOnceLoadedAndHides) {
    sim(AdFormat::Banner).loadSeconds = 1.0;
    auto& ads = world.Make();
    ads.CreateBanner(AdFormat::Banner, UNIT, engine::AdPosition::BottomCenter);
    ads.SetBannerWidth(AdFormat::Banner, UNIT, 320.0f);
    // Asked for before the ad has loaded. The wish is remembered, and the strip appears by itself
    // once the load is done.
    ads.ShowBanner(AdFormat::Banner, UNIT);
    world.Frame();
    EXPECT_FALSE(ads.placeholder().bannerShown(AdFormat::Banner)) << "nothing to show before the load";
    world.Seconds(1.0);
    EXPECT_TRUE(ads.placeholder().bannerShown(AdFormat::Banner));
    EXPECT_FALSE(ads.fullScreenShowing()) << "a banner pauses nothing";
    EXPECT_FALSE(world.engine.applicationPaused());
    // Hiding takes effect at once; no frame is run before the check.
    ads.HideBanner(AdFormat::Banner, UNIT);
    EXPECT_FALSE(ads.placeholder().bannerShown(AdFormat::Banner));
    // Showing and hiding a banner sends no notification, only its load does.
    EXPECT_EQ(world.seen, Strings{"banner loaded"});
}

TEST_F(SimulatedAdNetworkTest, TraceEventsNameEachStepAndNoIdOrKeyReachesTheLogOrTheTrace) {
    // Has to exist before the network is made, so that lines logged during its start are searched
    // as well.
    engine::LogCapture log;
    world.options.auto_close = true;
    // An id of two parts. The search at the end looks for each part alone, so printing just one
    // half would be found too.
    world.options.appOpenUnits = {"1234567890123456/1234567890"};
    sim(AdFormat::Rewarded).loadSeconds = 0.5;
    sim(AdFormat::Interstitial).fill = 0.0;
    sim(AdFormat::Interstitial).failureCodes = {AdErrorCode::Timeout};
    auto& ads = world.Make();
    ads.Load(AdFormat::Rewarded, UNIT);
    ads.Load(AdFormat::Interstitial, "fedcba9876543210");
    ads.Load(AdFormat::AppOpen, world.options.appOpenUnits[0]);
    ads.CreateBanner(AdFormat::Banner, "00112233aabbccdd", engine::AdPosition::BottomCenter);
    ads.ShowBanner(AdFormat::Banner, "00112233aabbccdd");
    world.Seconds(1.5);
    ads.Show(AdFormat::Rewarded, UNIT, "Revive");
    world.Seconds(7.0);
    // The load of this unit timed out, so the show has no ad and adds a display failure to the
    // trace.
    ads.Show(AdFormat::Interstitial, "fedcba9876543210", "InGame");
    world.Frame();

    Strings rewarded;
    for (const auto& e : world.trace) {
        if (e["format"] == "rewarded") {
            std::string line = e["event"].get<std::string>();
            // Load events carry no placement, since it is first named by Show; those lines stay
            // without the "@" part.
            if (e.contains("placement")) {
                line += " @" + e["placement"].get<std::string>();
            }
            rewarded.push_back(line);
        }
        if (e["event"] == "load_failed" || e["event"] == "display_failed") {
            EXPECT_TRUE(e.contains("code")) << e.dump();
        }
    }
    EXPECT_EQ(rewarded,
              (Strings{"load", "loaded", "show @Revive", "displayed @Revive", "reward @Revive", "hidden @Revive"}));
    bool timedOut = false;
    for (const auto& e : world.trace) {
        // The order of the conditions matters: code is read only once the event is known to be a
        // failed load, because a key missing from a const JSON object must not be read with [].
        timedOut |= e["format"] == "interstitial" && e["event"] == "load_failed" && e["code"] == "Timeout";
    }
    EXPECT_TRUE(timedOut);

    // Trace and log are joined into one text, so each id needs only one search.
    std::string all;
    for (const auto& e : world.trace) {
        all += e.dump() + "\n";
    }
    for (const auto& line : log.lines()) {
        all += line.text + "\n";
    }
    for (const char* secret :
         {UNIT, "fedcba9876543210", "00112233aabbccdd", "1234567890123456", "1234567890", AdNetworkWorld::SDK_KEY}) {
        EXPECT_EQ(all.find(secret), std::string::npos) << secret;
    }
}

TEST_F(SimulatedAdNetworkTest, ANetworkGoingAwayMidShowReleasesThePauseAndTakesThePlaceholderDown) {
    sim(AdFormat::Interstitial).loadSeconds = 0.0;
    auto& ads = world.Make();
    ads.Load(AdFormat::Interstitial, UNIT);
    world.Frame();
    ads.Show(AdFormat::Interstitial, UNIT, "");
    world.Frame();
    ASSERT_TRUE(world.engine.applicationPaused());
    // Cleared before the network goes, so a "hidden" sent during its destruction would be caught.
    world.seen.clear();
    world.network.reset();
    // Long enough for a countdown left behind to run out, and it gives the placeholder's object
    // frames in which to disappear.
    world.Seconds(10.0);
    EXPECT_FALSE(world.engine.applicationPaused());
    EXPECT_TRUE(world.seen.empty());
    EXPECT_EQ(engine::FindObject("Ad Placeholder"), nullptr);
}

} // namespace
