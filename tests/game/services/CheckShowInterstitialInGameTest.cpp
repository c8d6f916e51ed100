#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Time.h"
#include "game/services/CheckShowInterstitialInGame.h"
#include "game/services/RemoteConfigSDK.h"
#include "game/state/IPlayer.h"
#include "game/state/PlayerLookup.h"
#include "game/state/TimeFreeze.h"
#include "tests/game/services/AdsWorld.h"

using engine::AdFormat;
using engine::Time;

namespace {

// A player that is only alive or dead.
class StandInPlayer : public engine::Component, public IPlayer {
public:
    bool dead = false;
    bool IsDie() const override { return dead; }
    engine::SceneObject& GetSceneObject() override { return sceneObject(); }
    // Hits change nothing, so only a test or Revive decides whether the player is dead.
    void GetHit(float, engine::SceneObject&) override {}
    void Revive() override { dead = false; }
    // Registering makes the player visible to code that looks it up, and OnDestroy removes it so
    // that the lookup keeps no destroyed component.
    void Awake() override { PlayerLookup::Register(*this, *this); }
    void OnDestroy() override { PlayerLookup::Unregister(*this); }
};

// Counts the frames that end with the round frozen.
class FreezeWatch : public engine::Component {
public:
    int frozenFrames = 0;
    // Sampled once per frame, late in it, so a freeze taken and released within one call leaves no
    // trace in the count.
    void LateUpdate() override { frozenFrames += Time::timeScale() == 0.0f; }
};

class InGameInterstitialTest : public ::testing::Test {
protected:
    // The ad is loaded before the counter exists, so it is ready when the interval ends. The
    // closing frame lets the new components start.
    void SetUp() override {
        w.LoadFullScreen();
        player = &engine::CreateObject("Player").AddComponent<StandInPlayer>();
        inGame = &engine::CreateObject("InGame").AddComponent<CheckShowInterstitialInGame>();
        watch = &engine::CreateObject("Watch").AddComponent<FreezeWatch>();
        w.world.Frame();
    }
    // Frames until the in-round interstitial is asked for; the play seconds counted, -1 if never.
    float PlayUntilShown(float limit = 100.0f) {
        float played = 0.0f;
        const int shows = w.network.CountCalls("Show", AdFormat::Interstitial);
        while (played < limit) {
            w.world.Frame();
            played += Time::deltaTime();
            if (w.network.CountCalls("Show", AdFormat::Interstitial) > shows) {
                return played;
            }
        }
        return -1.0f;
    }

    // The world is built before SetUp and owns the objects behind the three pointers below, which
    // go stale once their objects are destroyed.
    AdsWorld w;
    StandInPlayer* player = nullptr;
    CheckShowInterstitialInGame* inGame = nullptr;
    FreezeWatch* watch = nullptr;
};

TEST_F(InGameInterstitialTest, AfterTheIntervalTheRoundFreezesUntilTheAdIsClosed) {
    EXPECT_NEAR(PlayUntilShown(), 40.0f, 0.05f);
    EXPECT_EQ(w.network.lastPlacement(AdFormat::Interstitial), "InGame");
    EXPECT_TRUE(inGame->isShowing);
    // Frozen as soon as the ad is asked for, before the network reports it on screen.
    EXPECT_EQ(Time::timeScale(), 0.0f);

    // The ad's minutes on screen are no play time.
    w.network.Display(AdFormat::Interstitial);
    const double gameClock = Time::time();
    const int frozen = watch->frozenFrames;
    w.world.Step(5.0f);
    EXPECT_EQ(Time::time(), gameClock);
    // Five seconds at 60 frames a second are 300 frames, and every one of them must end frozen.
    EXPECT_EQ(watch->frozenFrames, frozen + 300);
    w.network.Hide(AdFormat::Interstitial);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(inGame->isShowing);
    EXPECT_EQ(inGame->counter, 0.0f);
}

TEST_F(InGameInterstitialTest, AnAdThatCannotBeShownFreezesForNoTimeAndCostsAFullInterval) {
    struct Case {
        const char* name;
        std::function<void()> prepare;
    };
    // The order matters: the second case makes the ad ready again, so that pacing alone refuses
    // it. It does so by setting the last show time to now.
    const std::vector<Case> cases = {
        {"not ready", [&] { w.network.SetReady(AdFormat::Interstitial, AdsWorld::INTERSTITIAL, false); }},
        {"refused by pacing",
         [&] {
             w.network.SetReady(AdFormat::Interstitial, AdsWorld::INTERSTITIAL, true);
             w.ads->lastTimeShowInterAds = Time::realtime();
         }},
    };
    for (const Case& c : cases) {
        const int before = watch->frozenFrames;
        float played = 0.0f;
        bool prepared = false;
        // Runs half a second past the 40-second interval, so the attempt falls inside the loop.
        while (played < 40.5f) {
            if (!prepared && played > 39.5f) {
                c.prepare(); // just before the interval ends
                prepared = true;
            }
            w.world.Frame();
            played += Time::deltaTime();
        }
        EXPECT_EQ(w.network.CountCalls("Show", AdFormat::Interstitial), 0) << c.name;
        EXPECT_FALSE(inGame->isShowing) << c.name;
        EXPECT_EQ(Time::timeScale(), 1.0f) << c.name;
        EXPECT_EQ(watch->frozenFrames, before) << c.name << ": frozen and released in the same call";
        // 40.5 seconds played less the 40 of the interval leaves about 0.5, plus at most a frame.
        EXPECT_LT(inGame->counter, 0.6f) << c.name << ": counting from 0 again";
        // Clears that remainder; otherwise the next case would come due at about 39.5 seconds,
        // around the moment its preparation runs.
        inGame->counter = 0.0f;
    }
}

TEST_F(InGameInterstitialTest, ADisplayFailureReleasesTheRound) {
    // PlayUntilShown gives -1 when no ad was asked for, which would make the rest meaningless.
    ASSERT_GT(PlayUntilShown(), 0.0f);
    w.network.Display(AdFormat::Interstitial);
    w.network.FailDisplay(AdFormat::Interstitial, {engine::AdErrorCode::DisplayFailed, "broken"});
    // A close that follows the failure must leave the round running.
    w.network.Hide(AdFormat::Interstitial);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(inGame->isShowing);
}

TEST_F(InGameInterstitialTest, AFrozenRoundDoesNotCount) {
    const float before = inGame->counter;
    TimeFreeze pause;
    pause.Hold("pause");
    // Longer than the 40-second interval, so an ad would be due if frozen time counted.
    w.world.Step(60.0f);
    EXPECT_EQ(inGame->counter, before);
    EXPECT_EQ(w.network.CountCalls("Show", AdFormat::Interstitial), 0);
}

TEST_F(InGameInterstitialTest, ADeadPlayerPostponesTheAdUntilTheRevival) {
    player->dead = true;
    // The interval passes at 40 seconds with the player dead. The count is kept, so a single frame
    // after the revival is enough to ask for the ad.
    w.world.Step(50.0f);
    EXPECT_EQ(w.network.CountCalls("Show", AdFormat::Interstitial), 0);
    EXPECT_GT(inGame->counter, 49.0f) << "the count goes on";
    player->Revive();
    w.world.Frame();
    EXPECT_EQ(w.network.CountCalls("Show", AdFormat::Interstitial), 1);
}

TEST_F(InGameInterstitialTest, ClosingTheAdKeepsAnotherHoldersFreeze) {
    ASSERT_GT(PlayUntilShown(), 0.0f);
    // A second holder beside the ad's own. Closing the ad gives up only its own hold, so the scale
    // stays 0 until the panel releases too.
    TimeFreeze panel;
    panel.Hold("pause"); // a panel opened over the round while the ad was up
    w.network.Display(AdFormat::Interstitial);
    w.network.Hide(AdFormat::Interstitial);
    EXPECT_EQ(Time::timeScale(), 0.0f) << "the panel still holds the round";
    panel.Release();
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(InGameInterstitialTest, TheLevelGoingWhileTheAdIsUpReleasesItsFreezeAndTheCloseFindsNothing) {
    ASSERT_GT(PlayUntilShown(), 0.0f);
    w.network.Display(AdFormat::Interstitial);
    engine::Destroy(inGame->sceneObject());
    // The removal takes effect with this frame, and the hold must go with the component, since no
    // close has come yet to release it.
    w.world.Frame();
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(TimeFreeze::heldCount(), 0);
    w.network.Hide(AdFormat::Interstitial); // must not touch the destroyed counter
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(InGameInterstitialTest, TheIntervalIsTheRemoteValue) {
    auto& remote =
        engine::CreateObject("RemoteConfigSDK").AddComponent<Quessa::Drovik::SDKs::RemoteCfg::RemoteConfigSDK>();
    // Set before the new counter is created, so the value is there when that counter starts.
    remote.remoteConfigData.intervalToShowInterAdsInGame = 12.0f;
    engine::Destroy(inGame->sceneObject()); // one per level
    w.world.Frame();
    auto& next = engine::CreateObject("InGame 2").AddComponent<CheckShowInterstitialInGame>();
    w.world.Frame();
    EXPECT_EQ(next.intervalToShowInGame, 12.0f);
    // PlayUntilShown watches the network's calls and not inGame, which no longer points to a live
    // object here.
    EXPECT_NEAR(PlayUntilShown(), 12.0f, 0.05f);
}

TEST(TimeFreezeTest, TheScaleIsZeroWhileAnyFreezeIsHeld) {
    TestWorld world;
    TimeFreeze a, b;
    a.Hold("a");
    a.Hold("a"); // one hold
    b.Hold("b");
    // Two holders, although a asked twice: repeated holds by one object count once.
    EXPECT_EQ(TimeFreeze::heldCount(), 2);
    a.Release();
    // The second release must do nothing; if it lowered the count again, b's freeze would be lost.
    a.Release();
    EXPECT_EQ(Time::timeScale(), 0.0f);
    {
        // Moving hands the hold over without a gap, and the end of this scope releases it through
        // the destructor of moved.
        TimeFreeze moved = std::move(b);
        EXPECT_FALSE(b.held());
        EXPECT_EQ(Time::timeScale(), 0.0f);
    }
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(TimeFreeze::heldCount(), 0);
}

} // namespace
