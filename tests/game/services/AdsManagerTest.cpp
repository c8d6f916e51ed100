/*
 * Checks the ad manager against a fake network that the tests steer by hand: they complete or fail
 * a load, display, pay or hide an ad, then look at callbacks, labels, log lines and the calls the
 * network recorded. A full-screen ad goes through load, show, display and then hide or display
 * failure, and the end of one show starts the next load. Waiting is simulated by handing seconds
 * to a frame, so a half-minute pause costs one call. The manager, the network and the world come
 * from a fresh AdsWorld in the tests that need them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/services/CheckShowInterstitialInGame.h"
#include "game/services/RemoteConfigSDK.h"
#include "tests/game/services/AdsWorld.h"

using engine::AdError;
using engine::AdErrorCode;
using engine::AdFormat;
using engine::LogCapture;
using engine::LogLevel;

namespace {

const AdError NO_FILL{AdErrorCode::NoFill, "no fill"};

std::string Text(const engine::Ref<engine::Label>& label) {
    return label ? label->text : "<none>";
}

// --- load back-off ---

struct RetryFormat {
    // Also becomes the suffix of the generated test name, so it has to be unique and made of
    // characters GoogleTest accepts there.
    const char* name;
    AdFormat format;
    // The log text up to the error code; the test appends the code's name to it.
    const char* failLog;
};

// GoogleTest prints a parameter through this operator, so a failure shows the name rather than the
// raw bytes of the struct.
std::ostream& operator<<(std::ostream& os, const RetryFormat& f) {
    return os << f.name;
}

// Runs the same back-off tests for interstitial and rewarded ads. The helpers pick the label and
// the attempt counter that belong to the format under test.
class AdsRetryTest : public ::testing::TestWithParam<RetryFormat> {
protected:
    engine::Ref<engine::Label> Label() const {
        return GetParam().format == AdFormat::Interstitial ? w.ads->interstitialStatusText : w.ads->rewardedStatusText;
    }
    std::int32_t Attempts() const {
        return GetParam().format == AdFormat::Interstitial ? w.ads->interstitialRetryAttempt
                                                           : w.ads->rewardedRetryAttempt;
    }
    // Fails the waiting load, then returns the real seconds until the manager asks again (or -1 when it
    // has not asked within 100 s).
    double FailAndTimeRetry() {
        const AdFormat f = GetParam().format;
        // Exactly one load may be waiting. None would leave nothing to fail, and two would mean
        // that a retry had been asked for twice.
        EXPECT_EQ(w.network.pendingLoads(f), 1u);
        EXPECT_TRUE(w.network.FailLoad(f, NO_FILL));
        // Measured on the real clock, so the result also holds when the time scale is 0.
        const double failedAt = engine::Time::realtime();
        // A thousand frames of 0.1 s make 100 s, comfortably beyond the longest delay of 64 s, so
        // -1 means that no retry came.
        for (int i = 0; i < 1000; ++i) {
            w.world.Frame(0.1f);
            if (w.network.pendingLoads(f) > 0) {
                return engine::Time::realtime() - failedAt;
            }
        }
        return -1.0;
    }

    AdsWorld w;
};

TEST_P(AdsRetryTest, RepeatedFailuresBackOffToSixtyFourSecondsAndASuccessStartsAgainAtTwo) {
    // Each call fails the load that the previous retry asked for, so the attempts build up. The
    // sixth failure reaches 64 s and the seventh shows that it stays there.
    const std::vector<double> expected = {2, 4, 8, 16, 32, 64, 64};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const double waited = FailAndTimeRetry();
        // The first frame at or past the delay asks (0.1 s frames).
        EXPECT_GE(waited, expected[i] - 1e-6) << "failure " << i + 1;
        // The wait can overshoot by less than one frame: the third failure must be retried between
        // 8.0 and 8.1 s later. The 1e-6 absorbs rounding in the summed frame times.
        EXPECT_LT(waited, expected[i] + 0.1 + 1e-6) << "failure " << i + 1;
        EXPECT_EQ(Attempts(), static_cast<std::int32_t>(i + 1));
    }
    EXPECT_EQ(Text(Label()), "Loading...");

    ASSERT_TRUE(w.network.CompleteLoad(GetParam().format));
    // A successful load clears the counter; otherwise the next failure would go on from attempt 8
    // and wait 64 s.
    EXPECT_EQ(Attempts(), 0);
    EXPECT_EQ(Text(Label()), "Loaded");
    // A later failure (the next ad after a show fails to load) waits 2 s again.
    w.network.SetReady(GetParam().format,
                       GetParam().format == AdFormat::Interstitial ? AdsWorld::INTERSTITIAL : AdsWorld::REWARDED,
                       false);
    // No show has ended here, so nothing has asked for another ad. The load is requested by hand
    // to give FailAndTimeRetry one to fail.
    if (GetParam().format == AdFormat::Interstitial) {
        w.ads->LoadInterstitial();
    } else {
        w.ads->LoadRewardedAd();
    }
    const double waited = FailAndTimeRetry();
    EXPECT_GE(waited, 2.0 - 1e-6);
    EXPECT_LT(waited, 2.1 + 1e-6);
}

TEST_P(AdsRetryTest, AFailureShowsTheCodeAndTheDelayAndLogsTheCode) {
    LogCapture log;
    // Fails the load that start-up left waiting. It is the first failure, hence the 2 s in the
    // label.
    ASSERT_TRUE(w.network.FailLoad(GetParam().format, {AdErrorCode::Timeout, "took too long"}));
    EXPECT_EQ(Text(Label()), "Load failed: Timeout\nRetrying in 2s...");
    EXPECT_TRUE(log.Contains(std::string(GetParam().failLog) + "Timeout"));
}

TEST_P(AdsRetryTest, RetriesGoOnWhileTheGameIsFrozen) {
    // The time scale is global, so it is put back right after the measurement and before the
    // checks.
    engine::Time::SetTimeScale(0.0f);
    const double waited = FailAndTimeRetry();
    engine::Time::SetTimeScale(1.0f);
    EXPECT_GE(waited, 2.0 - 1e-6);
    EXPECT_LT(waited, 2.1 + 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Formats, AdsRetryTest,
                         ::testing::Values(RetryFormat{"Interstitial", AdFormat::Interstitial,
                                                       "Interstitial failed to load with error code: "},
                                           RetryFormat{"Rewarded", AdFormat::Rewarded,
                                                       "Rewarded ad failed to load with error code: "}),
                         [](const auto& info) { return std::string(info.param.name); });

// Calls the delay function directly to cover attempts that would take too long to play out.
// INT32_MAX makes sure that the limit holds where plain doubling would overflow.
TEST(AdsRetry, TheDelayDoublesUpToSixtyFourAndStaysThere) {
    const std::vector<std::pair<std::int32_t, double>> cases = {{1, 2},  {2, 4},  {3, 8},  {4, 16},
                                                                {5, 32}, {6, 64}, {7, 64}, {INT32_MAX, 64}};
    for (const auto& [attempt, delay] : cases) {
        EXPECT_EQ(AdsManager::RetryDelaySeconds(attempt), delay) << "attempt " << attempt;
    }
}

// --- interstitial pacing ---

class AdsPacingTest : public ::testing::Test {
protected:
    // With both formats loaded first, a refused interstitial can only be the work of pacing, not
    // of an ad that was not ready.
    void SetUp() override { w.LoadFullScreen(); }
    // Shows one and closes it; true when the network was asked to show.
    bool ShowAndClose(int& done) {
        // A refusal also runs the callback, so the callback cannot tell whether an ad was shown.
        // The number of Show calls before and after can.
        const int shows = w.network.CountCalls("Show", AdFormat::Interstitial);
        w.ads->ShowInterstitial([&done] { ++done; }, "Retry");
        const bool shown = w.network.CountCalls("Show", AdFormat::Interstitial) > shows;
        if (shown) {
            w.network.Display(AdFormat::Interstitial);
            w.network.Hide(AdFormat::Interstitial);
            // Hiding the ad starts the next load. Completing it here leaves an ad ready for the
            // following call.
            w.network.CompleteLoad(AdFormat::Interstitial);
        }
        return shown;
    }
    AdsWorld w;
};

TEST_F(AdsPacingTest, TheFirstIsShownAndTheNextWaitsThirtyRealSecondsInclusive) {
    int done = 0;
    EXPECT_TRUE(ShowAndClose(done));
    EXPECT_EQ(done, 1);

    // The waits add up until an ad is shown: 10 and 19 make 29 s, refused, and 1 more makes
    // exactly 30, shown. Then 29.5 is refused and 0.5 more is shown. This also proves that a
    // refused request does not restart the wait.
    const struct {
        float after; // real seconds since the last shown
        bool shown;
    } cases[] = {{10.0f, false}, {19.0f, false}, {1.0f, true}, {29.5f, false}, {0.5f, true}};
    for (const auto& c : cases) {
        w.world.Frame(c.after);
        LogCapture log;
        const int before = done;
        EXPECT_EQ(ShowAndClose(done), c.shown) << "after " << c.after;
        EXPECT_EQ(done, before + 1) << "the callback runs once, shown or not";
        // A refusal writes this error line once, and a show writes none. The capture is created
        // anew for each case, so earlier lines do not count.
        EXPECT_EQ(log.Count(LogLevel::Error, "Not show qua gan!"), c.shown ? 0 : 1);
    }
}

TEST_F(AdsPacingTest, PacingCountsRealTimeEvenWhileFrozen) {
    int done = 0;
    ASSERT_TRUE(ShowAndClose(done));
    engine::Time::SetTimeScale(0.0f);
    // One frame of 30 s at time scale 0 moves real time but not game time, so pacing on game time
    // would refuse the next show.
    w.world.Frame(30.0f);
    EXPECT_TRUE(ShowAndClose(done));
    engine::Time::SetTimeScale(1.0f);
}

TEST_F(AdsPacingTest, TheRemoteMinimumIntervalDecides) {
    // The config object is added after the manager was built, so the interval has to be looked up
    // later than that. With 5 s set, 4.9 s is refused and 5.0 s is shown.
    auto& remote =
        engine::CreateObject("RemoteConfigSDK").AddComponent<Quessa::Drovik::SDKs::RemoteCfg::RemoteConfigSDK>();
    remote.remoteConfigData.minTimeBetweenShowInterAds = 5.0f;
    int done = 0;
    ASSERT_TRUE(ShowAndClose(done));
    w.world.Frame(4.9f);
    EXPECT_FALSE(ShowAndClose(done));
    w.world.Frame(0.1f);
    EXPECT_TRUE(ShowAndClose(done));
}

TEST_F(AdsPacingTest, AShowSendsItsPlacementEventEveryTime) {
    int done = 0;
    // Shown and closed by hand because ShowAndClose uses its own placement. An empty placement
    // leaves the bare event prefix, and a null callback is allowed.
    w.ads->ShowInterstitial(nullptr, "");
    w.network.Display(AdFormat::Interstitial);
    w.network.Hide(AdFormat::Interstitial);
    w.network.CompleteLoad(AdFormat::Interstitial);
    // Thirty seconds between shows satisfy the default pacing; otherwise the later requests would
    // be refused.
    w.world.Frame(30.0f);
    ASSERT_TRUE(ShowAndClose(done));
    w.world.Frame(30.0f);
    ASSERT_TRUE(ShowAndClose(done));
    EXPECT_EQ(w.fakes.analytics.names(),
              (std::vector<std::string>{"show_inter_ads_", "show_inter_ads_Retry", "show_inter_ads_Retry"}));
    EXPECT_EQ(w.network.lastPlacement(AdFormat::Interstitial), "Retry");
}

// --- every interstitial path calls back exactly once ---

struct InterstitialPath {
    const char* name;
    bool noAds;
    bool load;  // an ad is loaded before the request
    bool paced; // another interstitial was shown 10 s before
    // What the network does after the request, with the callbacks counted after each frame.
    std::function<void(engine::FakeAdNetwork&)> network;
    // Null where the path's label is not checked.
    const char* label; // the interstitial label at the end
};

std::ostream& operator<<(std::ostream& os, const InterstitialPath& p) {
    return os << p.name;
}

class InterstitialPathTest : public ::testing::TestWithParam<InterstitialPath> {};

TEST_P(InterstitialPathTest, TheCallbackRunsExactlyOnce) {
    const InterstitialPath& p = GetParam();
    AdsWorld w({.noAds = p.noAds});
    if (p.load) {
        w.network.CompleteLoad(AdFormat::Interstitial);
    }
    if (p.paced) {
        // Sets the last show to now and lets 10 s pass, which is well inside the 30 s interval,
        // without having to play a real ad first.
        w.ads->lastTimeShowInterAds = engine::Time::realtime();
        w.world.Frame(10.0f);
    }
    int done = 0;
    w.ads->ShowInterstitial([&done] { ++done; }, "MainMenu");
    p.network(w.network);
    // A few more frames give a late or second callback the chance to show up before the count is
    // checked.
    w.world.Frames(3);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(w.ads->interstitialShowing());
    if (p.label) {
        EXPECT_EQ(Text(w.ads->interstitialStatusText), p.label);
    }

    // Nothing of this request runs again with a later show.
    w.world.Frame(30.0f);
    // Puts an ad in place whatever the path did before, and the 30 s frame has cleared the pacing.
    // If the first callback had been left behind, this show would run it and raise done to 2.
    w.network.SetReady(AdFormat::Interstitial, AdsWorld::INTERSTITIAL, true);
    int later = 0;
    w.ads->ShowInterstitial([&later] { ++later; }, "Retry");
    w.network.Display(AdFormat::Interstitial);
    w.network.Hide(AdFormat::Interstitial);
    w.world.Frames(3);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(later, 1);
}

// For the paths where the request calls back without any answer from the network: refused by
// pacing, ads switched off, or no ad ready.
const auto nothing = [](engine::FakeAdNetwork&) {};

INSTANTIATE_TEST_SUITE_P(
    Paths, InterstitialPathTest,
    ::testing::Values(
        InterstitialPath{"RefusedByPacing", false, true, true, nothing, nullptr},
        InterstitialPath{"NoAds", true, false, false, nothing, nullptr},
        InterstitialPath{"NotReady", false, false, false, nothing, "Ad not ready"},
        InterstitialPath{"Closed", false, true, false,
                         [](engine::FakeAdNetwork& n) {
                             n.Display(AdFormat::Interstitial);
                             // A click is not an end: only the hide after it may complete the
                             // request.
                             n.Click(AdFormat::Interstitial);
                             n.Hide(AdFormat::Interstitial);
                         },
                         "Loading..."},
        InterstitialPath{"DisplayFailure", false, true, false,
                         [](engine::FakeAdNetwork& n) {
                             n.FailDisplay(AdFormat::Interstitial, {AdErrorCode::DisplayFailed, "broken"});
                         },
                         "Loading..."},
        InterstitialPath{"DisplayFailureThenHidden", false, true, false,
                         [](engine::FakeAdNetwork& n) {
                             // The network reports two ends for one show, a display failure and
                             // then a hide. The first completes the request and the second must
                             // find no callback left.
                             n.Display(AdFormat::Interstitial);
                             n.FailDisplay(AdFormat::Interstitial, {AdErrorCode::DisplayFailed, "broken"});
                             n.Hide(AdFormat::Interstitial);
                         },
                         "Loading..."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(InterstitialShow, ARequestWhileOneIsOnScreenContinuesAtOnceAndTheFirstStillEndsOnce) {
    AdsWorld w;
    w.network.CompleteLoad(AdFormat::Interstitial);
    int first = 0, second = 0;
    w.ads->ShowInterstitial([&first] { ++first; }, "Retry");
    w.network.Display(AdFormat::Interstitial);
    // Clears the pacing, and the next line makes an ad ready, so the ad already on screen is the
    // only remaining reason not to show another.
    w.ads->lastTimeShowInterAds.reset();
    w.network.SetReady(AdFormat::Interstitial, AdsWorld::INTERSTITIAL, true);
    w.ads->ShowInterstitial([&second] { ++second; }, "MainMenu");
    EXPECT_EQ(second, 1);
    EXPECT_EQ(first, 0);
    // The second request went on without a second Show call, and the first one's callback still
    // waits for its own ad to be hidden.
    EXPECT_EQ(w.network.CountCalls("Show", AdFormat::Interstitial), 1);
    w.network.Hide(AdFormat::Interstitial);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
}

TEST(InterstitialShow, ADisplayFailureThenHiddenReloadsOnce) {
    AdsWorld w;
    w.network.CompleteLoad(AdFormat::Interstitial);
    w.ads->ShowInterstitial(nullptr, "Retry");
    w.network.FailDisplay(AdFormat::Interstitial, {AdErrorCode::DisplayFailed, "broken"});
    w.network.Hide(AdFormat::Interstitial);
    // Both the failure and the hide are ends that could ask for the next ad. A single waiting load
    // shows that only one of them did.
    EXPECT_EQ(w.network.pendingLoads(AdFormat::Interstitial), 1u);
}

// --- rewarded ---

class RewardedTest : public ::testing::Test {
protected:
    void SetUp() override { w.LoadFullScreen(); }
    AdsWorld w;
};

// Follows one paid ad from start to finish. Displaying it pays nothing, the first reward pays at
// once, and neither a repeated reward nor the hide pays again.
TEST_F(RewardedTest, TheRewardIsPaidOnlyWhenTheNetworkPaysAndOnlyOnce) {
    int paid = 0;
    w.ads->OnGrantReward = [&paid] { ++paid; };
    ASSERT_TRUE(w.ads->IsRewardAdsReady());
    w.ads->ShowRewardedAd("Revive");
    EXPECT_EQ(w.network.lastPlacement(AdFormat::Rewarded), "Revive");
    EXPECT_FALSE(w.ads->IsRewardAdsReady()) << "one is on screen";
    w.network.Display(AdFormat::Rewarded);
    w.world.Frames(3);
    EXPECT_EQ(paid, 0) << "nothing before the countdown's end";
    w.network.Reward(AdFormat::Rewarded);
    EXPECT_EQ(paid, 1);
    w.network.Reward(AdFormat::Rewarded); // a network that pays twice
    w.network.Hide(AdFormat::Rewarded);
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(w.network.pendingLoads(AdFormat::Rewarded), 1u) << "the next one loads";
}

struct EarlyEnd {
    const char* name;
    // The network's part after the show: a way for the ad to end without a reward.
    std::function<void(engine::FakeAdNetwork&)> end;
};

std::ostream& operator<<(std::ostream& os, const EarlyEnd& e) {
    return os << e.name;
}

class RewardedEarlyEndTest : public ::testing::TestWithParam<EarlyEnd> {};

// The danger here is a handler that outlives its ad. Three shows in a row check it: one that ends
// unpaid, one without a handler, and one with a new handler, which alone may be paid.
TEST_P(RewardedEarlyEndTest, AnAdThatEndsUnpaidNeverPaysItsHandlerLater) {
    AdsWorld w;
    w.LoadFullScreen();
    int first = 0, second = 0;
    w.ads->OnGrantReward = [&first] { ++first; };
    w.ads->ShowRewardedAd("SPEED");
    GetParam().end(w.network);
    w.world.Frames(2);
    // A reward that comes after the end (a late network) pays nothing either.
    w.network.notifications(AdFormat::Rewarded).rewardReceived.Invoke(engine::AdReward{"late", 1});
    EXPECT_EQ(first, 0);
    EXPECT_FALSE(w.ads->OnGrantReward) << "the handler went with its show";

    // The next ad, shown by a caller that set no handler (the test button), pays nobody; one that
    // set its own pays that one.
    w.network.CompleteLoad(AdFormat::Rewarded);
    // This ad is paid in full with no handler set. If the first one were still stored, first would
    // become 1 here.
    w.ads->ShowRewardedAd("");
    w.network.Display(AdFormat::Rewarded);
    w.network.Reward(AdFormat::Rewarded);
    w.network.Hide(AdFormat::Rewarded);
    // Every show uses up its ad, so the next load has to be completed before the manager can show
    // again.
    w.network.CompleteLoad(AdFormat::Rewarded);
    w.ads->OnGrantReward = [&second] { ++second; };
    w.ads->ShowRewardedAd("HEALTH");
    w.network.Display(AdFormat::Rewarded);
    w.network.Reward(AdFormat::Rewarded);
    w.network.Hide(AdFormat::Rewarded);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

// The three ways to end unpaid: closed before the reward, failed to display, and failed to display
// with a hide reported afterwards.
INSTANTIATE_TEST_SUITE_P(
    Ends, RewardedEarlyEndTest,
    ::testing::Values(EarlyEnd{"ClosedEarly",
                               [](engine::FakeAdNetwork& n) {
                                   n.Display(AdFormat::Rewarded);
                                   n.Hide(AdFormat::Rewarded);
                               }},
                      EarlyEnd{"DisplayFailed",
                               [](engine::FakeAdNetwork& n) {
                                   n.FailDisplay(AdFormat::Rewarded, {AdErrorCode::DisplayFailed, "broken"});
                               }},
                      EarlyEnd{"DisplayFailedThenHidden",
                               [](engine::FakeAdNetwork& n) {
                                   n.FailDisplay(AdFormat::Rewarded, {AdErrorCode::DisplayFailed, "broken"});
                                   n.Hide(AdFormat::Rewarded);
                               }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RewardedTest, NotReadyDoesNothingAndDropsTheHandler) {
    // Takes back the ad that SetUp loaded, leaving a manager that is asked for a reward it cannot
    // show.
    w.network.SetReady(AdFormat::Rewarded, AdsWorld::REWARDED, false);
    int paid = 0;
    w.ads->OnGrantReward = [&paid] { ++paid; };
    EXPECT_FALSE(w.ads->IsRewardAdsReady());
    w.ads->ShowRewardedAd("Revive");
    EXPECT_EQ(Text(w.ads->rewardedStatusText), "Ad not ready");
    EXPECT_EQ(w.network.CountCalls("Show", AdFormat::Rewarded), 0);

    w.network.SetReady(AdFormat::Rewarded, AdsWorld::REWARDED, true);
    // This ad is shown without a handler and is paid. The count stays 0 only if the failed request
    // above really dropped its own.
    w.ads->ShowRewardedAd("");
    w.network.Display(AdFormat::Rewarded);
    w.network.Reward(AdFormat::Rewarded);
    EXPECT_EQ(paid, 0);
}

// With ads switched off the handler runs inside ShowRewardedAd itself, with no load and no show.
// It is used up as well, so the second call pays nothing.
TEST(RewardedNoAds, TheRewardIsGrantedAtOnceAndOfferedAlways) {
    AdsWorld w({.noAds = true});
    EXPECT_TRUE(w.ads->IsRewardAdsReady());
    int paid = 0;
    w.ads->OnGrantReward = [&paid] { ++paid; };
    w.ads->ShowRewardedAd("Revive");
    EXPECT_EQ(paid, 1);
    w.ads->ShowRewardedAd("Revive");
    EXPECT_EQ(paid, 1) << "the handler was for one grant";
    EXPECT_EQ(w.network.CountCalls("Load"), 0);
    EXPECT_EQ(w.network.CountCalls("Show"), 0);
}

TEST_F(RewardedTest, AShowRestartsTheInRoundInterstitialCount) {
    auto& inGame = engine::CreateObject("InGame").AddComponent<CheckShowInterstitialInGame>();
    // Thirty frames are about half a second, enough for the counter to stand clearly above zero
    // before the show resets it.
    w.world.Frames(30);
    ASSERT_GT(inGame.counter, 0.4f);
    w.ads->ShowRewardedAd("SPEED");
    // Checked before the network displays or pays anything, so it is the request to show that
    // restarts the count, not the reward or the close.
    EXPECT_EQ(inGame.counter, 0.0f);
}

// --- banner ---

TEST(Banner, ItIsCreatedAtTheBottomShownWhenLoadedAndToggled) {
    AdsWorld w;
    // Looks the banner up anew at each use, so the checks below see its current state and not an
    // earlier copy.
    const auto banner = [&] { return w.network.banner(AdFormat::Banner, AdsWorld::BANNER); };
    ASSERT_TRUE(banner());
    EXPECT_EQ(banner()->position, engine::AdPosition::BottomCenter);
    EXPECT_EQ(banner()->width, 320.0f);
    // The banner exists but stays hidden until its load completes, and that completion is also
    // what sets isBannerShowing.
    EXPECT_FALSE(banner()->visible);
    EXPECT_EQ(Text(w.ads->bannerStatusText), "Initing banner");

    ASSERT_TRUE(w.network.CompleteLoad(AdFormat::Banner));
    EXPECT_TRUE(banner()->visible);
    EXPECT_TRUE(w.ads->isBannerShowing);
    EXPECT_EQ(Text(w.ads->bannerStatusText), "loaded");
    w.network.Click(AdFormat::Banner);
    EXPECT_EQ(Text(w.ads->bannerStatusText), "clicked");

    // The same button hides a visible banner and shows a hidden one, and the flag follows it.
    w.ads->showBannerButton->onClick.Invoke();
    EXPECT_FALSE(banner()->visible);
    EXPECT_FALSE(w.ads->isBannerShowing);
    w.ads->showBannerButton->onClick.Invoke();
    EXPECT_TRUE(banner()->visible);
    EXPECT_EQ(w.network.CountCalls("CreateBanner", AdFormat::MediumRectangle), 0) << "the medium rectangle waits";
}

TEST(Banner, AFailedLoadIsOnlyLoggedAndShown) {
    AdsWorld w;
    LogCapture log;
    ASSERT_TRUE(w.network.FailLoad(AdFormat::Banner, NO_FILL));
    EXPECT_EQ(Text(w.ads->bannerStatusText), "failedNoFill");
    EXPECT_TRUE(log.Contains("Banner ad failed to load with error code: NoFill"));
    // A hundred seconds are longer than the longest full-screen back-off of 64 s, so a retry on
    // that schedule would have come by now. The one recorded creation is the one from start-up.
    w.world.Frame(100.0f);
    EXPECT_EQ(w.network.CountCalls("CreateBanner", AdFormat::Banner), 1) << "no retry";
}

// --- start-up ---

TEST(AdsStartUp, TheNetworkStartsWithTheKeyAndLoadsTheThreeFormatsOnlyWithAds) {
    for (const bool noAds : {false, true}) {
        // Initialization is left waiting so that the moment before it can be checked: the key has
        // been handed over, but no load has been asked for, with or without ads.
        AdsWorld w({.noAds = noAds, .initialize = false});
        EXPECT_EQ(w.network.sdkKey(), AdsWorld::SDK_KEY);
        EXPECT_EQ(w.network.CountCalls("Load"), 0) << "nothing before the network is ready";
        LogCapture log;
        // The loads start from this answer. With ads switched off the network still initializes
        // but is asked for nothing.
        w.network.CompleteInitialize();
        EXPECT_TRUE(log.Contains("ZEPH SDK Initialized"));
        EXPECT_EQ(w.network.CountCalls("Load", AdFormat::Interstitial), noAds ? 0 : 1);
        EXPECT_EQ(w.network.CountCalls("Load", AdFormat::Rewarded), noAds ? 0 : 1);
        EXPECT_EQ(w.network.CountCalls("CreateBanner", AdFormat::Banner), noAds ? 0 : 1);
        EXPECT_EQ(w.network.CountCalls("Load", AdFormat::AppOpen), noAds ? 0 : 1);
    }
}

TEST(AdsStartUp, TheManagerLivesAcrossSceneLoadsAndASecondSceneMakesNoSecond) {
    AdsWorld w;
    // The second scene builds its own set of ad objects, as happens when a level is loaded again.
    // The first manager must survive the load and remain the only one.
    w.world.engine.scenes().SetBuildList(
        {{"Test", nullptr}, {"Other", [](engine::Scene&) { CreateAdObjects(false); }}});
    ASSERT_TRUE(w.world.engine.LoadSceneNow("Other"));
    w.world.Frame();
    EXPECT_EQ(AdsManager::instance.get(), w.ads);
    EXPECT_EQ(engine::FindObjectsOfType<AdsManager>().size(), 1u);
    EXPECT_EQ(w.network.CountCalls("Initialize"), 2) << "the manager's and the launcher's, once each";
}

// --- the test panel ---

TEST(AdsTestPanel, ItsButtonsDriveTheManagerAndItsLabelsFollow) {
    AdsWorld w;
    EXPECT_EQ(Text(w.ads->interstitialStatusText), "Loading...");
    EXPECT_EQ(Text(w.ads->rewardedStatusText), "Loading...");
    // The load is still waiting, so the button changes the label to "Ad not ready" without showing
    // anything.
    w.ads->showInterstitialButton->onClick.Invoke();
    EXPECT_EQ(Text(w.ads->interstitialStatusText), "Ad not ready");
    w.ads->showRewardedButton->onClick.Invoke();
    EXPECT_EQ(Text(w.ads->rewardedStatusText), "Ad not ready");

    w.LoadFullScreen();
    EXPECT_EQ(Text(w.ads->interstitialStatusText), "Loaded");
    EXPECT_EQ(Text(w.ads->rewardedStatusText), "Loaded");
    w.ads->showInterstitialButton->onClick.Invoke();
    EXPECT_EQ(Text(w.ads->interstitialStatusText), "Showing");
    EXPECT_EQ(w.network.lastPlacement(AdFormat::Interstitial), "");
    w.network.FailDisplay(AdFormat::Interstitial, {AdErrorCode::DisplayFailed, "broken"});
    // "Failed here", then at once the reload's label.
    EXPECT_EQ(Text(w.ads->interstitialStatusText), "Loading...");
    // Works only because the failed display has ended the interstitial, which shows that a failure
    // does not block the next ad.
    w.ads->showRewardedButton->onClick.Invoke();
    EXPECT_EQ(Text(w.ads->rewardedStatusText), "Showing");

    const int creates = w.network.CountCalls("CreateBanner", AdFormat::Banner);
    w.ads->initBannerButton->onClick.Invoke();
    // Counted against the number before the click, since start-up has already created one banner.
    EXPECT_EQ(w.network.CountCalls("CreateBanner", AdFormat::Banner), creates + 1);
    EXPECT_EQ(Text(w.ads->bannerStatusText), "Initing banner");
}

TEST(AdsTestPanel, TheDisplayFailureLabelIsShownBeforeTheReload) {
    AdsWorld w;
    w.LoadFullScreen();
    std::vector<std::string> seen;
    // The callback records the label at the moment it runs. That fixes the order after a failed
    // display: the label is set, the caller goes on, and only then does the reload write
    // "Loading...".
    w.ads->ShowInterstitial([&] { seen.push_back(Text(w.ads->interstitialStatusText)); }, "Retry");
    w.network.FailDisplay(AdFormat::Interstitial, {AdErrorCode::DisplayFailed, "broken"});
    EXPECT_EQ(seen, std::vector<std::string>{"Failed here"});
}

// --- secrets ---

TEST(AdsSecrets, NoUnitIdAndNoKeyReachTheLogTheTraceOrTheAnalytics) {
    std::vector<std::string> trace;
    engine::Trace::SetObserver([&](const nlohmann::json& e) { trace.push_back(e.dump()); });
    LogCapture log;
    {
        // The inner scope destroys the world while the observer and the log capture are still
        // active, so whatever is written during teardown is searched too.
        AdsWorld w;
        w.network.FailLoad(AdFormat::Interstitial, NO_FILL);
        // Waits past the first 2 s retry delay, so the failed interstitial has been asked for
        // again and can be completed by the next call.
        w.world.Frame(2.5f);
        w.LoadFullScreen();
        w.ads->ShowInterstitial(nullptr, "InGame");
        w.network.FailDisplay(AdFormat::Interstitial, {AdErrorCode::DisplayFailed, "broken"});
        w.ads->ShowRewardedAd("Revive");
        w.network.Display(AdFormat::Rewarded);
        w.network.Reward(AdFormat::Rewarded);
        w.network.PayRevenue(AdFormat::Rewarded);
        w.network.Hide(AdFormat::Rewarded);
        w.network.CompleteLoad(AdFormat::Banner);
        w.network.FailLoad(AdFormat::AppOpen, NO_FILL);
        w.network.CompleteLoad(AdFormat::AppOpen);
        w.network.Display(AdFormat::AppOpen);
        w.network.PayRevenue(AdFormat::AppOpen);
        w.network.Hide(AdFormat::AppOpen);
        w.world.Frames(5);
        for (const auto& e : w.fakes.analytics.events()) {
            // Analytics event names join the trace lines, so one search covers both.
            trace.push_back(e.name);
        }
    }
    engine::Trace::SetObserver(nullptr);
    std::vector<std::string> secrets = {AdsWorld::SDK_KEY, AdsWorld::INTERSTITIAL, AdsWorld::REWARDED, AdsWorld::BANNER,
                                        AdsWorld::MREC};
    for (const char* unit : AdsWorld::APP_OPEN) {
        secrets.emplace_back(unit);
    }
    // An empty log would pass the search without proving anything, so the test first insists that
    // a fair number of lines were captured.
    ASSERT_GT(log.lines().size(), 10u);
    for (const std::string& secret : secrets) {
        for (const auto& line : log.lines()) {
            EXPECT_EQ(line.text.find(secret), std::string::npos) << line.text;
        }
        for (const auto& line : trace) {
            EXPECT_EQ(line.find(secret), std::string::npos) << line;
        }
    }
}

} // namespace
