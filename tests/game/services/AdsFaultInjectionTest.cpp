/*
 * Stress-tests the ad manager with a long seeded mix of interstitial requests, rewarded requests
 * and returns to the app, over a simulated network that often fails. Each request has its own slot
 * in two counters, one for completions and one for payments, and the callbacks write to the slot
 * of the request that set them. A trace observer counts what the network reported, which gives the
 * totals an independent figure to be checked against. The fixed seeds make a failing run
 * repeatable.
 */
#include <gtest/gtest.h>

#include <iostream>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Trace.h"
#include "engine/services/SimulatedAdNetwork.h"
#include "engine/services/fakes/FakeAnalyticsService.h"
#include "engine/services/fakes/FakeDependencyCheck.h"
#include "engine/services/fakes/FakeHttpClient.h"
#include "engine/services/fakes/FakeRemoteConfigService.h"
#include "game/services/RemoteConfigSDK.h"
#include "tests/game/services/AdsWorld.h"

using engine::AdErrorCode;
using engine::AdFormat;

namespace {

// 10,000 seeded requests through the ad layer over a network that fills at random, answers late,
// fails with changing codes, fails to display and is closed early: every interstitial request
// completes exactly once and every rewarded request pays at most once, and only when its ad ran to
// the end of its countdown.
TEST(AdsFaultInjection, TenThousandRequestsEachCompleteOnceAndPayAtMostOnce) {
    constexpr int REQUESTS = 10000;
    TestWorld world;
    engine::Engine& engine = world.engine;
    // The ad layer keeps static state, so it is cleared before anything is built here and again at
    // the end, to keep this test and its neighbours apart.
    AdsWorld::ResetStatics();
    engine::Services services(engine, AdsWorld::Deployment());
    services.SetHttp(std::make_unique<engine::FakeHttpClient>(engine.mainThread()));
    services.SetDependencyCheck(std::make_unique<engine::FakeDependencyCheck>(engine.mainThread()));
    services.SetRemoteConfig(std::make_unique<engine::FakeRemoteConfigService>(engine.mainThread()));
    services.SetAnalytics(std::make_unique<engine::FakeAnalyticsService>());
    engine::SimulatedAdNetwork::Options options;
    // The four formats get the same odds. Loads fail often enough to exercise the retries, and the
    // 1 s close time keeps a shown ad to about ten of the 0.1 s frames below.
    for (AdFormat f : {AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::AppOpen, AdFormat::Banner}) {
        auto& sim = options.ads.of(f);
        sim.fill = 0.6;
        sim.loadSeconds = 0.4;
        sim.failureCodes = {AdErrorCode::NoFill, AdErrorCode::NetworkError, AdErrorCode::Timeout};
        sim.displayFailure = 0.15;
        sim.closeAfterSeconds = 1.0;
        sim.earlyClose = 0.3;
    }
    const auto tiers = services.deployment().adUnits.AppOpenTiers();
    options.appOpenUnits.assign(tiers.begin(), tiers.end());
    options.auto_close = true;
    options.seed = 13;
    auto simulated = std::make_unique<engine::SimulatedAdNetwork>(engine, services.timer(), options);
    engine::SimulatedAdNetwork& network = *simulated;
    services.SetAds(std::move(simulated));

    std::map<std::string, int> events; // "format event" counts from the trace
    // The observer writes to a local map by reference, so it has to be removed before this
    // function returns.
    engine::Trace::SetObserver([&](const nlohmann::json& e) {
        if (e["type"] == "ad") {
            ++events[e["format"].get<std::string>() + " " + e["event"].get<std::string>()];
        }
    });

    auto& remote =
        engine::CreateObject("RemoteConfigSDK").AddComponent<Quessa::Drovik::SDKs::RemoteCfg::RemoteConfigSDK>();
    // The interval is cut to one second because the play between requests lasts at most 1.9 s; a
    // long interval would have pacing refuse nearly all interstitials and leave their show paths
    // hardly tested.
    remote.remoteConfigData.minTimeBetweenShowInterAds = 1.0f;
    AdsManager& ads = CreateAdObjects(false);
    world.Frames(30);

    // This generator picks the requests and is separate from the network's seed, so the two random
    // sequences do not draw from each other.
    std::mt19937 rng(21);
    std::vector<int> completed(REQUESTS, 0);
    std::vector<int> paid(REQUESTS, 0);
    int interstitials = 0, rewardedShown = 0, rewardedNotReady = 0, homeReturns = 0;
    for (int i = 0; i < REQUESTS; ++i) {
        // Of five equally likely kinds, 0 and 1 are interstitials, 2 is a rewarded request with a
        // handler, 3 is one without, and 4 is a return to the app.
        const int kind = static_cast<int>(rng() % 5);
        if (kind <= 1) {
            ++interstitials;
            // The index is captured by value because the callback may run many frames later, when
            // the loop variable has moved on. The vectors are sized up front, so the slots stay
            // where they are.
            ads.ShowInterstitial([&completed, i] { ++completed[i]; }, "InGame");
        } else if (kind <= 3) {
            completed[i] = 1; // a rewarded request has no completion of its own
            if (ads.IsRewardAdsReady()) {
                ++rewardedShown;
            } else {
                ++rewardedNotReady;
            }
            // Every other one comes from the test button, which sets no handler: it must pay no
            // earlier request's.
            if (kind == 2) {
                // The handler is set even when no ad is ready. Such a request must drop it, or a
                // later show would pay this request's slot.
                ads.OnGrantReward = [&paid, i] { ++paid[i]; };
            }
            ads.ShowRewardedAd(kind == 2 ? "Revive" : "");
        } else {
            completed[i] = 1;
            ++homeReturns; // the player leaves the app and comes back
            engine.SetApplicationPaused(true);
            engine.SetApplicationPaused(false);
        }
        // Play on for a while, and until nothing is on screen.
        const int frames = static_cast<int>(rng() % 20);
        // Runs 0 to 19 frames, then carries on while a full-screen ad is up, so the next request
        // starts with a clear screen. The limit turns an ad that never closes into a failure
        // instead of an endless loop.
        for (int f = 0; f < frames || network.fullScreenShowing(); ++f) {
            world.Frame(0.1f);
            ASSERT_LT(f, 100000) << "request " << i << " never ended";
        }
    }
    // The last request gets up to 10 s more for the manager's own showing flags to clear before
    // the counts are read.
    for (int f = 0; f < 100 && (ads.interstitialShowing() || ads.rewardedShowing()); ++f) {
        world.Frame(0.1f);
    }
    engine::Trace::SetObserver(nullptr);

    int totalPaid = 0;
    for (int i = 0; i < REQUESTS; ++i) {
        // Exactly 1 catches both a lost callback, which leaves 0, and a repeated one, which gives
        // 2.
        ASSERT_EQ(completed[i], 1) << "request " << i;
        ASSERT_LE(paid[i], 1) << "request " << i;
        totalPaid += paid[i];
    }
    EXPECT_LE(totalPaid, events["rewarded reward"]) << "paid only for ads watched to the end";
    // About half of the rewarded requests set a handler, so about half of the rewards should reach
    // one. A third leaves room for chance and still fails if payments are being lost.
    EXPECT_GT(totalPaid, events["rewarded reward"] / 3);
    EXPECT_GT(events["interstitial hidden"], 100);
    EXPECT_GT(events["interstitial display_failed"], 10);
    EXPECT_GT(events["rewarded reward"], 100);
    // An ad closed early is hidden without a reward, so there must be more hides than rewards.
    EXPECT_GT(events["rewarded hidden"], events["rewarded reward"]) << "some were closed early";
    EXPECT_GT(events["appOpen hidden"], 10);
    std::cout << "[ figures  ] requests " << REQUESTS << ": interstitial " << interstitials << " (shown "
              << events["interstitial show"] << ", closed " << events["interstitial hidden"] << ", display failed "
              << events["interstitial display_failed"] << "), rewarded " << rewardedShown + rewardedNotReady
              << " (not ready " << rewardedNotReady << ", shown " << events["rewarded show"] << ", paid " << totalPaid
              << ", display failed " << events["rewarded display_failed"] << "), home returns " << homeReturns
              << " (app-open shown " << events["appOpen show"] << "), loads failed "
              << events["interstitial load_failed"] + events["rewarded load_failed"] + events["appOpen load_failed"]
              << "\n";
    AdsWorld::ResetStatics();
    engine.UnloadAll();
}

} // namespace
