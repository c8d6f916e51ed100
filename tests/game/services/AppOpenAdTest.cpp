/*
 * Drives the loading and showing of app-open ads through a recording network, where a load,
 * display, close or failure happens only when a test calls for it. A default AdsWorld starts with
 * one app-open load pending; the tests settle it, send the app to the background and back with
 * SetApplicationPaused, and count the recorded Load and Show calls. The manager's switches are
 * static and the AdsWorld constructor resets them, so a test has to set ConfigOpenApp or
 * ResumeFromAds after building its world.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/services/AppOpenAdLauncher.h"
#include "tests/game/services/AdsWorld.h"

using engine::AdError;
using engine::AdErrorCode;
using engine::AdFormat;
using engine::LogCapture;

namespace {

const AdError NO_FILL{AdErrorCode::NoFill, "no fill"};

// The units the network was asked to load app-open ads from, in order.
std::vector<std::string> AppOpenLoads(const engine::FakeAdNetwork& network) {
    // Both the call name and the format are checked, so loads of other formats do not disturb the
    // order. Repeated units are kept, which lets tests see a unit asked for twice.
    std::vector<std::string> units;
    for (const auto& c : network.calls()) {
        if (c.name == "Load" && c.format == AdFormat::AppOpen) {
            units.push_back(c.unitId);
        }
    }
    return units;
}

// One row of the tier table. Each outcome settles one load, so outcomes and tiersAsked have the
// same length; tiers count from 1.
struct TierCase {
    const char* name;
    std::vector<bool> outcomes; // per load, in order: success or failure
    std::vector<int> tiersAsked;
    bool shown;
};

// gtest prints the parameter with this in failure messages; without it the struct would appear as
// raw bytes.
std::ostream& operator<<(std::ostream& os, const TierCase& c) {
    return os << c.name;
}

class AppOpenTierTest : public ::testing::TestWithParam<TierCase> {};

// For {false, true}, the first failure brings a request for tier 2, whose success gives one Show,
// and the units asked are APP_OPEN[0] and APP_OPEN[1].
TEST_P(AppOpenTierTest, TheUnitsAreTriedInTurnAndTheFirstSuccessOfTheRunIsShown) {
    const TierCase& c = GetParam();
    AdsWorld w;
    for (bool success : c.outcomes) {
        // No frame runs between outcomes, so a failed load must ask for the next tier within the
        // same call. Exactly one pending load also rules out tiers being requested in parallel.
        ASSERT_EQ(w.network.pendingLoads(AdFormat::AppOpen), 1u);
        if (success) {
            w.network.CompleteLoad(AdFormat::AppOpen);
        } else {
            w.network.FailLoad(AdFormat::AppOpen, NO_FILL);
        }
    }
    std::vector<std::string> expected;
    for (int tier : c.tiersAsked) {
        // Tiers count from 1 and the array from 0.
        expected.emplace_back(AdsWorld::APP_OPEN[tier - 1]);
    }
    EXPECT_EQ(AppOpenLoads(w.network), expected);
    EXPECT_EQ(w.network.pendingLoads(AdFormat::AppOpen), 0u) << "nothing more is asked";
    // Holds after a fill on any tier and after all three fail, so the next round of loading begins
    // at the first unit.
    EXPECT_EQ(AppOpenAdManager::Instance().tierIndex, 1);
    EXPECT_EQ(w.network.CountCalls("Show", AdFormat::AppOpen), c.shown ? 1 : 0);
    EXPECT_EQ(AppOpenAdManager::Instance().showFirstOpen, c.shown);
}

// The last row is the one where nothing fills: three failures, no fourth request and no show. The
// row names become part of the test names, so they must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Tiers, AppOpenTierTest,
                         ::testing::Values(TierCase{"FirstUnit", {true}, {1}, true},
                                           TierCase{"SecondUnit", {false, true}, {1, 2}, true},
                                           TierCase{"ThirdUnit", {false, false, true}, {1, 2, 3}, true},
                                           TierCase{"NoneGivesUp", {false, false, false}, {1, 2, 3}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AppOpen, AfterTheFirstShowLoadsOnlyHoldTheAdForTheNextReturn) {
    AdsWorld w;
    w.network.CompleteLoad(AdFormat::AppOpen);
    ASSERT_EQ(w.network.CountCalls("Show", AdFormat::AppOpen), 1);
    w.network.Display(AdFormat::AppOpen);
    EXPECT_TRUE(AppOpenAdManager::Instance().isShowingAd);
    w.network.Hide(AdFormat::AppOpen);
    EXPECT_FALSE(AppOpenAdManager::Instance().isShowingAd);
    ASSERT_EQ(AppOpenLoads(w.network).size(), 2u) << "the next one loads after the close";
    // The new request starts at the first tier again.
    EXPECT_EQ(AppOpenLoads(w.network)[1], AdsWorld::APP_OPEN[0]);
    w.network.CompleteLoad(AdFormat::AppOpen);
    // Unlike the first fill, this one is not shown on loading; it waits for the return below.
    EXPECT_EQ(w.network.CountCalls("Show", AdFormat::AppOpen), 1);

    // Back from the home screen: shown.
    w.world.engine.SetApplicationPaused(true);
    w.world.engine.SetApplicationPaused(false);
    EXPECT_EQ(w.network.CountCalls("Show", AdFormat::AppOpen), 2);
}

// The limit itself counts as too old: 14399 seconds is still shown, while 14400 and 18000 are not.
TEST(AppOpen, AnAdFourHoursOldIsNotShownOnReturn) {
    const struct {
        float age;
        bool shown;
    } cases[] = {{4 * 3600.0f - 1.0f, true}, {4 * 3600.0f, false}, {5 * 3600.0f, false}};
    for (const auto& c : cases) {
        // A new world for each age, so the show count starts at 0 and the ad is freshly loaded.
        AdsWorld w;
        AppOpenAdManager::ConfigOpenApp = false; // hold the first one
        w.network.CompleteLoad(AdFormat::AppOpen);
        ASSERT_EQ(w.network.CountCalls("Show", AdFormat::AppOpen), 0);
        w.world.engine.SetApplicationPaused(true);
        // The whole age passes in one long frame while the app is in the background.
        w.world.Frame(c.age);
        // Capturing starts after the wait, so the messages checked below come from the return
        // alone.
        LogCapture log;
        w.world.engine.SetApplicationPaused(false);
        EXPECT_EQ(w.network.CountCalls("Show", AdFormat::AppOpen), c.shown ? 1 : 0) << c.age;
        EXPECT_EQ(log.Contains("Open ads hereFalse, False"), !c.shown) << c.age;
        EXPECT_TRUE(log.Contains("Open ads pause..."));
    }
}

// One full-screen ad of another format, ending either in a normal close or in a display failure.
struct OtherAd {
    const char* name;
    AdFormat format;
    bool failDisplay;
};

std::ostream& operator<<(std::ostream& os, const OtherAd& a) {
    return os << a.name;
}

class AppOpenAfterOtherAdTest : public ::testing::TestWithParam<OtherAd> {};

TEST_P(AppOpenAfterOtherAdTest, TheReturnFromAnotherAdShowsNoAppOpenAdAndTheNextHomeReturnDoes) {
    const OtherAd& other = GetParam();
    AdsWorld w;
    // Makes Display pause the app and the end of the ad resume it, so the ad itself causes a
    // return to the foreground.
    w.network.PauseAppWhileShowing(&w.world.engine);
    AppOpenAdManager::ConfigOpenApp = false;
    w.network.CompleteLoad(AdFormat::AppOpen); // held for a return
    w.LoadFullScreen();

    if (other.format == AdFormat::Interstitial) {
        w.ads->ShowInterstitial(nullptr, "Retry");
    } else {
        w.ads->ShowRewardedAd("Revive");
    }
    // Already set when the ad is asked for, before it is on screen. It has to be in place early
    // because the app resumes before the hidden event arrives.
    EXPECT_TRUE(AppOpenAdManager::ResumeFromAds);
    w.network.Display(other.format); // the app goes to the background
    ASSERT_TRUE(w.world.engine.applicationPaused());
    if (other.failDisplay) {
        w.network.FailDisplay(other.format, {AdErrorCode::DisplayFailed, "broken"});
    } else {
        w.network.Hide(other.format); // back to the foreground, then hidden
    }
    EXPECT_FALSE(w.world.engine.applicationPaused());
    EXPECT_EQ(w.network.CountCalls("Show", AdFormat::AppOpen), 0);
    // The switch holds back one return only. If it stayed set, the return from the home screen
    // below would be swallowed as well.
    EXPECT_FALSE(AppOpenAdManager::ResumeFromAds);

    w.world.engine.SetApplicationPaused(true);
    w.world.engine.SetApplicationPaused(false);
    EXPECT_EQ(w.network.CountCalls("Show", AdFormat::AppOpen), 1);
}

INSTANTIATE_TEST_SUITE_P(Ads, AppOpenAfterOtherAdTest,
                         ::testing::Values(OtherAd{"Interstitial", AdFormat::Interstitial, false},
                                           OtherAd{"Rewarded", AdFormat::Rewarded, false},
                                           OtherAd{"InterstitialDisplayFailure", AdFormat::Interstitial, true},
                                           OtherAd{"RewardedDisplayFailure", AdFormat::Rewarded, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The network does not pause the app here, so no return takes place that could use up
// ResumeFromAds. The display failure itself has to leave the next return free to show the ad.
TEST(AppOpen, ADisplayFailureWithoutLeavingTheAppStillLetsTheNextHomeReturnShowOne) {
    AdsWorld w;
    AppOpenAdManager::ConfigOpenApp = false;
    w.network.CompleteLoad(AdFormat::AppOpen);
    w.LoadFullScreen();
    w.ads->ShowInterstitial(nullptr, "MainMenu");
    w.network.FailDisplay(AdFormat::Interstitial, {AdErrorCode::DisplayFailed, "broken"});
    w.world.engine.SetApplicationPaused(true);
    w.world.engine.SetApplicationPaused(false);
    EXPECT_EQ(w.network.CountCalls("Show", AdFormat::AppOpen), 1);
}

TEST(AppOpen, AFailedPresentationDropsTheAdAndLoadsAnother) {
    AdsWorld w;
    LogCapture log;
    w.network.CompleteLoad(AdFormat::AppOpen);
    w.network.FailDisplay(AdFormat::AppOpen, {AdErrorCode::DisplayFailed, "surface lost"});
    EXPECT_TRUE(log.Contains("Failed to present the ad (reason: surface lost)"));
    EXPECT_FALSE(AppOpenAdManager::Instance().hasAd());
    // The load from the start plus the replacement requested by the failure.
    EXPECT_EQ(AppOpenLoads(w.network).size(), 2u);
    w.network.Hide(AdFormat::AppOpen); // a stray close: no second load
    EXPECT_EQ(AppOpenLoads(w.network).size(), 2u);
}

// The held app-open ad is ready and its switch is cleared, so the refusal can only come from the
// rewarded ad on screen. ShowAdIfAvailable is called directly, without a pause and resume.
TEST(AppOpen, AReturnWhileAnotherFullScreenAdIsUpShowsNothing) {
    AdsWorld w;
    AppOpenAdManager::ConfigOpenApp = false;
    w.network.CompleteLoad(AdFormat::AppOpen);
    w.LoadFullScreen();
    w.ads->ShowRewardedAd("SPEED");
    w.network.Display(AdFormat::Rewarded);
    AppOpenAdManager::ResumeFromAds = false; // even if the switch was lost
    LogCapture log;
    AppOpenAdManager::Instance().ShowAdIfAvailable();
    EXPECT_EQ(w.network.CountCalls("Show", AdFormat::AppOpen), 0);
    EXPECT_TRUE(log.Contains("Open ads hereTrue, True"));
}

TEST(AppOpen, TheLoadFailureIsLoggedWithItsReasonAndTier) {
    AdsWorld w;
    // Begins after the world is built, so the tier 1 request is not in the log. The tier 2 request
    // must therefore come from the failure.
    LogCapture log;
    w.network.FailLoad(AdFormat::AppOpen, {AdErrorCode::NetworkError, "offline"});
    EXPECT_TRUE(log.Contains("Open ads load failed"));
    EXPECT_TRUE(log.Contains("Failed to load the ad. (reason: offline), tier 1"));
    EXPECT_TRUE(log.Contains("Open ads Start request Open App Ads Tier 2"));
}

TEST(AppOpen, WithNoAdsTheLauncherNeverStartsTheServiceNorShows) {
    // Initialisation is left open so that the Initialize calls can be counted first. Completing it
    // afterwards shows that even a ready network gets no app-open load.
    AdsWorld w({.noAds = true, .initialize = false});
    EXPECT_EQ(w.network.CountCalls("Initialize"), 1) << "only the manager's";
    w.network.CompleteInitialize();
    w.world.engine.SetApplicationPaused(true);
    w.world.engine.SetApplicationPaused(false);
    EXPECT_EQ(w.network.CountCalls("Load", AdFormat::AppOpen), 0);
    EXPECT_EQ(w.network.CountCalls("Show", AdFormat::AppOpen), 0);
}

// Built by hand because the deployment has to be changed before the services receive it. There is
// no launcher here, so the test calls LoadAd itself.
TEST(AppOpen, AnEmptyLaterTierAsksTheFirstUnitAgain) {
    TestWorld world;
    auto deployment = AdsWorld::Deployment();
    deployment.adUnits.appOpenTier2.clear();
    engine::FakeServices fakes(world.engine, deployment);
    AdsWorld::ResetStatics();
    AppOpenAdManager::Instance().LoadAd();
    fakes.ads.FailLoad(AdFormat::AppOpen, NO_FILL);
    // The failure moves on to tier 2, whose unit is empty, and the request goes to the first unit
    // instead of ending the chain.
    EXPECT_EQ(AppOpenLoads(fakes.ads), (std::vector<std::string>{AdsWorld::APP_OPEN[0], AdsWorld::APP_OPEN[0]}));
    // No AdsWorld destructor runs in this test, so the statics are cleared by hand while the world
    // still exists.
    AdsWorld::ResetStatics();
}

} // namespace
