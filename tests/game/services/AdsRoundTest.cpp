/*
 * Plays a round frame by frame over an ad network that runs by itself, then checks the order of
 * the recorded ad events and that game time stands still behind each in-round interstitial. The
 * fixture puts the services in place first, then the ad objects, then begins the round, so the ad
 * objects find a network when they start. The test only steps frames and reads the round's event
 * list. Each wait ends on an event count or a frame limit, and the assertion after it tells which.
 */
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/services/SimulatedAdNetwork.h"
#include "engine/services/fakes/FakeAnalyticsService.h"
#include "engine/services/fakes/FakeDependencyCheck.h"
#include "engine/services/fakes/FakeHttpClient.h"
#include "engine/services/fakes/FakeRemoteConfigService.h"
#include "game/player/SC_FPSController.h"
#include "game/services/CheckShowInterstitialInGame.h"
#include "support/PlayerWorld.h"
#include "tests/game/services/AdsWorld.h"

using engine::AdFormat;
using engine::Time;

namespace {

// A round on the floor with the ad layer over the simulated network, as a headless run plays it:
// every ad closes itself when its countdown ends. The app-open units fail, then fill.
class AdsRoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here makes gtest skip the test body but still run TearDown, which copes
        // with services being null.
        ASSERT_TRUE(round.error.empty()) << round.error;
        AdsWorld::ResetStatics();
        engine::Engine& engine = round.world.engine;
        services = std::make_unique<engine::Services>(engine, AdsWorld::Deployment());
        services->SetHttp(std::make_unique<engine::FakeHttpClient>(engine.mainThread()));
        services->SetDependencyCheck(std::make_unique<engine::FakeDependencyCheck>(engine.mainThread()));
        services->SetRemoteConfig(std::make_unique<engine::FakeRemoteConfigService>(engine.mainThread()));
        services->SetAnalytics(std::make_unique<engine::FakeAnalyticsService>());
        engine::SimulatedAdNetwork::Options options;
        options.ads.appOpenTiers = {false, true, true};
        // Kept in a local so that begin and end belong to the same container.
        const auto tiers = services->deployment().adUnits.AppOpenTiers();
        options.appOpenUnits.assign(tiers.begin(), tiers.end());
        options.auto_close = true;
        options.seed = 5;
        services->SetAds(std::make_unique<engine::SimulatedAdNetwork>(engine, services->timer(), options));
        {
            // The enclosing scope ends the batch before the round begins.
            engine::ObjectBatch batch;
            CreateAdObjects(false);
            AddInterstitialInGame();
        }
        round.Begin();
    }
    // The scene is unloaded while the services still exist, because its ad objects were created
    // over them.
    void TearDown() override {
        AdsWorld::ResetStatics();
        round.world.engine.UnloadAll();
        services.reset();
    }

    // The "ad" events of a format: "event" or "event:placement".
    std::vector<std::string> AdEvents(const char* format) const {
        std::vector<std::string> seen;
        for (const auto& e : round.Events("ad")) {
            if (e["format"] == format) {
                seen.push_back(e["event"].get<std::string>());
            }
        }
        return seen;
    }
    // Counts over the whole round so far, not since the last call, so callers compare with a
    // running total.
    int Count(const char* format, const char* event) const {
        int n = 0;
        for (const std::string& e : AdEvents(format)) {
            n += e == event;
        }
        return n;
    }

    // Declared before services so that it is destroyed after them: the services are built on the
    // engine inside it.
    PlayerWorld round;
    std::unique_ptr<engine::Services> services;
};

TEST_F(AdsRoundTest, TheAppOpenAdComesAtTheFirstSuccessfulLoadAndInRoundInterstitialsFreezeTheRound) {
    // The first app-open unit fails, the second fills and its ad is shown at once.
    for (int i = 0; i < 20 * 60 && Count("appOpen", "hidden") == 0; ++i) {
        round.world.Frame();
    }
    const std::vector<std::string> appOpen = AdEvents("appOpen");
    // The comparison below reads seven entries, so a shorter list must stop the test. Later events
    // are allowed.
    ASSERT_GE(appOpen.size(), 7u);
    EXPECT_EQ(std::vector<std::string>(appOpen.begin(), appOpen.begin() + 7),
              (std::vector<std::string>{"load", "load_failed", "load", "loaded", "show", "displayed", "hidden"}));
    EXPECT_EQ(AppOpenAdManager::Instance().tierIndex, 1);

    auto* inGame = CheckShowInterstitialInGame::instance.get();
    ASSERT_NE(inGame, nullptr);
    // The counts are cumulative, so the second pass waits for a total of two displayed and two
    // hidden.
    for (int shown = 1; shown <= 2; ++shown) {
        // Play until the interstitial is on screen.
        double playStart = Time::time();
        for (int i = 0; i < 120 * 60 && Count("interstitial", "displayed") < shown; ++i) {
            round.world.Frame();
        }
        ASSERT_EQ(Count("interstitial", "displayed"), shown);
        // An upper bound only: on the first pass, part of the interval may already have run during
        // the app-open wait.
        EXPECT_LE(Time::time() - playStart, 41.0);
        EXPECT_EQ(Time::timeScale(), 0.0f);
        EXPECT_TRUE(round.world.engine.applicationPaused()) << "the ad covers the app";

        // Nothing of the round goes on behind it.
        const double frozenAt = Time::time();
        const glm::vec3 playerAt = round.player->transform().position();
        int frames = 0;
        while (Count("interstitial", "hidden") < shown && frames < 60 * 60) {
            round.world.Frame();
            ++frames;
            // The frame that closes the ad is left out, since the clock may run again from then
            // on.
            if (Count("interstitial", "hidden") < shown) {
                EXPECT_EQ(Time::time(), frozenAt) << "frame " << frames;
            }
        }
        ASSERT_EQ(Count("interstitial", "hidden"), shown);
        EXPECT_GT(frames, 4 * 60) << "it stayed up for its countdown";
        EXPECT_EQ(round.player->transform().position(), playerAt);

        // Closed: the round goes on and counts again from 0.
        EXPECT_EQ(Time::timeScale(), 1.0f);
        EXPECT_FALSE(round.world.engine.applicationPaused());
        EXPECT_FALSE(inGame->isShowing);
        // The clock moves only with a frame, so one more is needed to see it run.
        round.world.Frame();
        EXPECT_GT(Time::time(), frozenAt);
    }
    // Each interstitial was the in-round one, and no app-open ad followed its return.
    for (const auto& e : round.Events("ad")) {
        if (e["format"] == "interstitial" && e["event"] == "show") {
            EXPECT_EQ(e["placement"], "InGame");
        }
    }
    // Both interstitials paused and resumed the app, yet the total is still the one show from the
    // start.
    EXPECT_EQ(Count("appOpen", "show"), 1);
}

} // namespace
