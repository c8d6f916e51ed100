// The rewarded boost buttons of a round: the free then paid speed boost and its events, the health
// button's rhythm and refills, and no rewarded ad hiding both.
#include <gtest/gtest.h>

#include <optional>
#include <set>

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/TouchButton.h"
#include "engine/ui/UIRect.h"
#include "game/hud/AdsSpeedBtn.h"
#include "game/hud/AttentionPulse.h"
#include "game/hud/BoostButtonsTemplate.h"
#include "game/hud/RewardAdsController.h"
#include "tests/game/round/RoundWorld.h"

using engine::AdFormat;

namespace {

// Free uses spent on this installation before a round starts.
struct Spent {
    // Both default to false, so a BoostWorld built without arguments still has its free uses.
    bool freeSpeed = false;
    bool freeHealth = false;
};

// The round of RoundWorld with the boost buttons built as a level builds them, started.
struct BoostWorld {
    // The round in r is already built when this body runs, so the free uses are spent in its
    // store. The buttons must be spawned before the pointers to them are fetched, and the round
    // begins last, with everything in place.
    explicit BoostWorld(Spent spent = {}) {
        if (spent.freeSpeed) {
            GameData::UseFreeDoubleSpeed();
        }
        if (spent.freeHealth) {
            GameData::UseFreeHealth();
        }
        {
            // The batch closes with this block, before the controller is looked up.
            engine::ObjectBatch batch;
            BoostButtonsTemplate::Spawn();
        }
        controller = RewardAdsController::instance.get();
        speed = controller->speedBtn.get();
        health = controller->recoverHealthBtn->sceneObject().GetComponent<AdsSpeedBtn>();
        r.p.Begin();
    }

    SC_FPSController& player() { return *r.p.player; }
    // Writes the health value directly, so neither damage nor healing code runs and a test can set
    // any fraction of the maximum.
    void SetHealth(float fraction) { player().hpSO->value = fraction * player().MAX_HP; }
    void Frames(int n) { r.p.world.Frames(n); }
    void Step(float seconds) { r.p.world.Step(seconds); }
    // A finger's tap on the middle of a boost button.
    void Tap(AdsSpeedBtn* button) { r.Tap(button->button.get()); }
    // The rewarded ad on screen is watched to the end and closed; the next one is not loaded yet.
    void WatchRewardedAd() {
        // The order is that of a real ad: it appears, pays its reward, then closes. The two frames
        // afterwards let the game react before a test looks at the result.
        r.network.Display(AdFormat::Rewarded);
        r.network.Reward(AdFormat::Rewarded);
        r.network.Hide(AdFormat::Rewarded);
        Frames(2);
    }
    // Frames with the player kept at `fraction` of its health (no regeneration) until the health
    // button shows, at most one whole cycle; whether it shows.
    bool HurtUntilHealthShown(float fraction) {
        // The longest showing plus the longest pause, in frames at 60 per second, with two frames
        // to spare. A button still hidden after that has missed a whole turn.
        const int longest = static_cast<int>(
            60 * (RewardAdsController::SHOW_HEALTH_SECONDS + RewardAdsController::HIDE_HEALTH_MAX) + 2);
        // Health is set before each frame because regeneration would slowly raise it and, near the
        // top, could bring it to full, where the button hides. If the button already shows, no
        // frame runs at all.
        for (int i = 0; i < longest && !Shown(health); ++i) {
            SetHealth(fraction);
            Frames(1);
        }
        // Undoes what the last frame may have regenerated, so the caller goes on from exactly this
        // fraction.
        SetHealth(fraction);
        return Shown(health);
    }
    // Counts requests to show a rewarded ad, whether or not the ad was then displayed or watched.
    int RewardedShows() const { return r.network.CountCalls("Show", AdFormat::Rewarded); }

    static bool Shown(const AdsSpeedBtn* b) { return RoundWorld::Shown(b); }
    static bool Shown(const engine::Ref<engine::SceneObject>& o) { return RoundWorld::Shown(o.get()); }
    bool pressable(const AdsSpeedBtn* b) const { return b->button->interactable; }

    RoundWorld r;
    // These pointers do not own anything. They are null until the constructor has spawned the
    // buttons, and they point into the world that r keeps.
    RewardAdsController* controller = nullptr;
    AdsSpeedBtn* speed = nullptr;
    AdsSpeedBtn* health = nullptr;
};

} // namespace

// One round is carried through the free boost, its end and two paid boosts, because each stage
// starts from what the one before has spent.
TEST(BoostButtons, TheFirstSpeedBoostIsFreeAndEveryLaterOneGoesThroughARewardedAdWithItsEvents) {
    BoostWorld w;
    ASSERT_EQ(w.controller->speedyVariable, w.player().fastSpeedVariable) << "the cell the boost counts down";
    w.r.SetRewardedReady(true);
    // Readiness reaches the buttons through frame updates, so the checks wait for two frames.
    w.Frames(2);
    ASSERT_TRUE(BoostWorld::Shown(w.speed));
    EXPECT_TRUE(w.pressable(w.speed));
    EXPECT_TRUE(BoostWorld::Shown(w.speed->freeIcon));
    EXPECT_FALSE(BoostWorld::Shown(w.speed->adsIcon));

    // The free boost: at once, no ad, the free ring on, the badges off, the round's speed effect on.
    w.Tap(w.speed);
    EXPECT_EQ(w.RewardedShows(), 0);
    EXPECT_TRUE(w.player().isDoubleSpeed);
    EXPECT_FALSE(w.pressable(w.speed)) << "not while the boost runs";
    EXPECT_TRUE(BoostWorld::Shown(w.speed->onGroupFreeAds));
    EXPECT_FALSE(BoostWorld::Shown(w.speed->onGroupAds));
    EXPECT_FALSE(BoostWorld::Shown(w.speed->freeIcon));
    EXPECT_FALSE(BoostWorld::Shown(w.speed->adsIcon));
    EXPECT_TRUE(RoundWorld::Shown(w.r.ui->speedyEffect.get()));
    EXPECT_FALSE(RoundWorld::Shown(w.r.ui->runButton.get()));
    EXPECT_EQ(RoundWorld::Count("first_use_speed"), 1);
    EXPECT_EQ(RoundWorld::Count("use_speed_ads"), 0);
    EXPECT_FALSE(GameData::IsFreeDoubleSpeed()) << "spent when granted";

    // A tap while it runs does nothing.
    w.Tap(w.speed);
    EXPECT_EQ(w.RewardedShows(), 0);
    EXPECT_EQ(RoundWorld::Count("first_use_speed"), 1);

    // Its end: the ad badge, no ring, the run button back, pressable again.
    w.Step(w.player().timeDoubleSpeed + 0.2f);
    EXPECT_FALSE(w.player().isDoubleSpeed);
    EXPECT_TRUE(BoostWorld::Shown(w.speed->adsIcon));
    EXPECT_FALSE(BoostWorld::Shown(w.speed->freeIcon));
    EXPECT_FALSE(BoostWorld::Shown(w.speed->onGroupFreeAds));
    EXPECT_FALSE(RoundWorld::Shown(w.r.ui->speedyEffect.get()));
    EXPECT_TRUE(RoundWorld::Shown(w.r.ui->runButton.get()));
    EXPECT_TRUE(w.pressable(w.speed));

    // Every later boost is paid: two rounds of ad, reward and boost.
    for (int paid = 1; paid <= 2; ++paid) {
        w.Tap(w.speed);
        ASSERT_EQ(w.RewardedShows(), paid);
        EXPECT_EQ(w.r.network.lastPlacement(AdFormat::Rewarded), "SPEED");
        EXPECT_FALSE(w.player().isDoubleSpeed) << "not before the reward";
        // The first-use event stays at one while the general one grows with each paid tap: after
        // the second they stand at 1 and 2. Both are already sent at the tap, before the reward.
        EXPECT_EQ(RoundWorld::Count("first_use_speed_ads"), 1);
        EXPECT_EQ(RoundWorld::Count("use_speed_ads"), paid);
        EXPECT_EQ(RoundWorld::Count("first_use_speed"), 1);
        w.Frames(1);
        EXPECT_FALSE(BoostWorld::Shown(w.speed)) << "the ad on screen is no ad ready";
        w.WatchRewardedAd();
        EXPECT_TRUE(w.player().isDoubleSpeed);
        // The ad just watched is used up. Without a new one the button would stay hidden, and the
        // ring of the running boost could not be checked.
        w.r.SetRewardedReady(true);
        w.Frames(2);
        ASSERT_TRUE(BoostWorld::Shown(w.speed));
        EXPECT_TRUE(BoostWorld::Shown(w.speed->onGroupAds));
        EXPECT_FALSE(BoostWorld::Shown(w.speed->onGroupFreeAds));
        EXPECT_FALSE(w.pressable(w.speed));
        w.Step(w.player().timeDoubleSpeed + 0.2f);
        EXPECT_FALSE(BoostWorld::Shown(w.speed->onGroupAds));
        EXPECT_TRUE(BoostWorld::Shown(w.speed->adsIcon));
    }
}

TEST(BoostButtons, AnAdClosedBeforeItsEndGrantsNoBoostAndTheButtonComesBackWithTheNextAd) {
    // With the free use already spent, the tap below has to go through an ad.
    BoostWorld w({.freeSpeed = true});
    w.r.SetRewardedReady(true);
    w.Frames(2);
    w.Tap(w.speed);
    ASSERT_EQ(w.RewardedShows(), 1);
    w.r.network.Display(AdFormat::Rewarded);
    // Closing without a reward call before it is the one difference from WatchRewardedAd, so a
    // boost granted here could not have come from a reward.
    w.r.network.Hide(AdFormat::Rewarded);
    w.Frames(2);
    EXPECT_FALSE(w.player().isDoubleSpeed);
    EXPECT_FALSE(BoostWorld::Shown(w.speed));
    w.r.SetRewardedReady(true);
    w.Frames(2);
    EXPECT_TRUE(BoostWorld::Shown(w.speed));
    EXPECT_TRUE(w.pressable(w.speed));
    EXPECT_TRUE(BoostWorld::Shown(w.speed->adsIcon));
}

// The free speed boost is spent by a boost that ran, whatever ends it, and by nothing else.
TEST(BoostButtons, TheFreeSpeedBoostIsSpentOnlyByABoostThatRan) {
    enum class Then { DieWithoutBoost, DieDuringFreeBoost, LeaveDuringFreeBoost };
    const struct {
        Then then;
        // The opposite of the stored flag: FREE_SPEED is 0 while the free boost remains and 1 once
        // it is spent.
        bool freeAfter;
    } cases[] = {{Then::DieWithoutBoost, true}, {Then::DieDuringFreeBoost, false}, {Then::LeaveDuringFreeBoost, false}};
    for (const auto& c : cases) {
        engine::SettingsStore* store = nullptr;
        {
            // A new round for each case, so that a free boost spent in one case is not missing in
            // the next.
            BoostWorld w;
            store = &w.r.p.store;
            w.r.SetRewardedReady(true);
            w.Frames(2);
            if (c.then != Then::DieWithoutBoost) {
                w.Tap(w.speed);
                ASSERT_TRUE(w.player().isDoubleSpeed);
            }
            // The leaving case skips death and revival. Its flag is read while the boost is still
            // running, which shows that the spending does not wait for the boost to end.
            if (c.then != Then::LeaveDuringFreeBoost) {
                w.r.Kill();
                w.Frames(2);
                w.player().Revive();
                w.Frames(2);
                EXPECT_EQ(BoostWorld::Shown(w.speed->freeIcon), c.freeAfter) << static_cast<int>(c.then);
                EXPECT_EQ(BoostWorld::Shown(w.speed->adsIcon), !c.freeAfter) << static_cast<int>(c.then);
            }
            // The stored flag is what a later round (or a later start of the app) sees.
            EXPECT_EQ(store->GetInt("FREE_SPEED", 0), c.freeAfter ? 0 : 1) << static_cast<int>(c.then);
            EXPECT_EQ(GameData::IsFreeDoubleSpeed(), c.freeAfter) << static_cast<int>(c.then);
        }
    }
}

TEST(BoostButtons, NoRewardedAdReadyHidesBothButtonsEvenWhileFreeAndHurt) {
    BoostWorld w;
    // Being hurt and having both free uses left are reasons to show the buttons, which leaves the
    // missing ad as the reason they hide.
    w.SetHealth(0.5f);
    const struct {
        bool ready;
        // The list goes through no ad and ad twice, so the buttons must also hide after having
        // been shown, and come back after that.
        bool shown;
    } steps[] = {{false, false}, {true, true}, {false, false}, {true, true}};
    for (const auto& s : steps) {
        w.r.SetRewardedReady(s.ready);
        w.Frames(2);
        // Presses would change these, but none is made; the two checks confirm that both boosts
        // are still free at every step.
        ASSERT_TRUE(GameData::IsFreeDoubleSpeed());
        ASSERT_TRUE(GameData::IsFreeHealth());
        EXPECT_EQ(BoostWorld::Shown(w.speed), s.shown) << "ready " << s.ready;
        // A spell without an ad leaves the refill's cycle running: it shows at its next turn.
        EXPECT_EQ(w.HurtUntilHealthShown(0.5f), s.shown) << "ready " << s.ready;
    }
}

TEST(BoostButtons, TheHealthButtonHidesAtFullHealthAndCyclesSixSecondsShownThreeOrFourHiddenWhileHurt) {
    std::set<int> pauses;
    for (std::uint64_t seed = 1; seed <= 8; ++seed) {
        // Seeded before the world is built, so the pauses drawn in this round depend on this seed
        // and the test repeats exactly.
        engine::Random::InitState(seed);
        BoostWorld w;
        w.r.SetRewardedReady(true);
        w.Frames(2);
        EXPECT_FALSE(BoostWorld::Shown(w.health)) << "full health";
        // Hurt by one point and kept there: record when the button shows and hides, in frames.
        std::vector<std::pair<int, bool>> changes;
        bool was = false;
        // Twenty-two seconds hold two full cycles even with the longer pause: shown at 0, hidden
        // at 6, shown at 10, hidden at 16 and shown again at 20.
        for (int frame = 0; frame < 60 * 22; ++frame) {
            w.SetHealth(0.99f);
            w.Frames(1);
            const bool now = BoostWorld::Shown(w.health);
            if (now != was) {
                changes.push_back({frame, now});
                was = now;
            }
        }
        ASSERT_GE(changes.size(), 4u) << "seed " << seed;
        EXPECT_TRUE(changes[0].second);
        EXPECT_LE(changes[0].first, 1) << "shown at once";
        // Entries alternate and start with a showing, so odd ones are hidings. Changes at frames
        // 0, 360 and 540 give 360 frames shown and 180 hidden. A last showing or pause cut off by
        // the end of the recording is not measured.
        for (std::size_t i = 1; i + 1 < changes.size(); i += 2) {
            const int shownFor = changes[i].first - changes[i - 1].first;
            const int hiddenFor = changes[i + 1].first - changes[i].first;
            EXPECT_NEAR(shownFor, 6 * 60, 2) << "seed " << seed;
            // Rounds to the nearest second: 181 frames give 211 / 60 = 3. A pause of 200 frames
            // also gives 3, but then fails the check against 180 below.
            const int pause = (hiddenFor + 30) / 60;
            EXPECT_TRUE(pause == 3 || pause == 4) << "seed " << seed << ": " << hiddenFor << " frames";
            EXPECT_NEAR(hiddenFor, pause * 60, 2) << "seed " << seed;
            pauses.insert(pause);
        }
        // Healed mid-showing: hidden at once.
        ASSERT_TRUE(w.HurtUntilHealthShown(0.99f));
        w.SetHealth(1.0f);
        w.Frames(1);
        EXPECT_FALSE(BoostWorld::Shown(w.health)) << "seed " << seed;
    }
    // A single seed may draw the same pause twice, so the two lengths are gathered over all eight.
    EXPECT_EQ(pauses, (std::set<int>{3, 4})) << "both pauses come up over the seeds";
}

TEST(BoostButtons, TheHealthRefillIsFreeOnceThenPaidAndSetsHealthByItsBand) {
    // The first row uses the free refill, the rest go through a rewarded ad.
    const struct {
        float before;
        // The refill goes to a level rather than adding an amount: 0.2 and 0.67 both end at 0.7,
        // while 0.8 ends at full health. The border between the bands therefore lies somewhere
        // above 0.67 and no higher than 0.8.
        float after;
    } refills[] = {{0.8f, 1.0f}, {0.5f, 0.7f}, {0.99f, 1.0f}, {0.67f, 0.7f}, {0.2f, 0.7f}};
    BoostWorld w;
    w.r.SetRewardedReady(true);
    bool first = true;
    for (const auto& c : refills) {
        ASSERT_TRUE(w.HurtUntilHealthShown(c.before)) << c.before;
        EXPECT_EQ(BoostWorld::Shown(w.health->freeIcon), first) << c.before;
        EXPECT_EQ(BoostWorld::Shown(w.health->adsIcon), !first) << c.before;
        w.SetHealth(c.before);
        w.health->OnClick();
        if (!first) {
            EXPECT_EQ(w.r.network.lastPlacement(AdFormat::Rewarded), "HEALTH");
            // No frame runs between setting the health and this check, so regeneration cannot blur
            // it and the tolerance can be tiny.
            EXPECT_NEAR(w.player().CalculatePercentHP(), c.before, 1e-6f) << "nothing before the reward";
            // The ad is not closed yet when the health is checked below, so the refill must come
            // with the reward and not with the closing.
            w.r.network.Display(AdFormat::Rewarded);
            w.r.network.Reward(AdFormat::Rewarded);
        }
        EXPECT_NEAR(w.player().CalculatePercentHP(), c.after, 1e-5f) << c.before;
        EXPECT_FALSE(GameData::IsFreeHealth());
        if (first) {
            EXPECT_EQ(w.RewardedShows(), 0);
            EXPECT_FALSE(BoostWorld::Shown(w.health)) << "it hides itself";
        } else {
            w.r.network.Hide(AdFormat::Rewarded);
        }
        w.Frames(2);
        // Each paid refill uses up its ad, and the next row can show the button only with a new
        // one.
        w.r.SetRewardedReady(true);
        first = false;
    }
    EXPECT_EQ(RoundWorld::Count("first_use_health"), 1);
    EXPECT_EQ(RoundWorld::Count("first_use_health_ads"), 1);
    // Five rows, the first of them free, leave four paid refills and four ads.
    EXPECT_EQ(RoundWorld::Count("use_health_ads"), 4);
    EXPECT_EQ(w.RewardedShows(), 4);
}

TEST(BoostButtons, APressWithNoAdReadySendsTheEventsButGrantsNothing) {
    // Neither boost can be granted for free here, so both presses depend on an ad, and none has
    // been made ready.
    BoostWorld w({.freeSpeed = true, .freeHealth = true});
    w.SetHealth(0.5f);
    w.Frames(2);
    for (AdsSpeedBtn* b : {w.speed, w.health}) {
        // The click handler is called directly because the buttons are hidden without an ad and a
        // tap would not reach them.
        b->OnClick();
    }
    w.Frames(2);
    EXPECT_FALSE(w.player().isDoubleSpeed);
    // The wider tolerance leaves room for regeneration during the frames that have run.
    EXPECT_NEAR(w.player().CalculatePercentHP(), 0.5f, 0.01f);
    EXPECT_EQ(w.RewardedShows(), 0);
    EXPECT_EQ(RoundWorld::Count("use_speed_ads"), 1);
    EXPECT_EQ(RoundWorld::Count("use_health_ads"), 1);
}

TEST(BoostButtons, TheButtonsCallForAttentionUntilTheirBoostHasBeenTried) {
    const struct {
        bool speedUsed;
        bool healthUsed;
        // For the speed button this is not the whole answer: of the four rows, its animator is
        // expected to run in the third alone, where the refill has been tried and the speed boost
        // has not.
        bool speedCalls;
        bool healthCalls;
    } cases[] = {
        {false, false, true, true}, {true, false, false, true}, {false, true, true, false}, {true, true, false, false}};
    for (const auto& c : cases) {
        BoostWorld w;
        if (c.speedUsed) {
            // Marks the boost as tried without running it, after the world is built and before an
            // ad brings the buttons up.
            GameData::UseSpeedy();
        }
        if (c.healthUsed) {
            GameData::UseHealth();
        }
        // Shown after a spell without an ad: each showing sets the call afresh.
        w.SetHealth(0.5f);
        w.r.SetRewardedReady(true);
        w.Frames(2);
        w.r.SetRewardedReady(false);
        w.Frames(2);
        EXPECT_FALSE(w.speed->animator->enabled()) << "hidden buttons do not call";
        w.r.SetRewardedReady(true);
        // The health button may be in its pause when the ad returns, so this waits for its turn;
        // both buttons are then on screen for the checks.
        ASSERT_TRUE(w.HurtUntilHealthShown(0.5f));
        ASSERT_TRUE(BoostWorld::Shown(w.speed));
        // Before the refill is tried the speed button keeps the state its last hiding left: off.
        EXPECT_EQ(w.speed->animator->enabled(), c.healthUsed && c.speedCalls) << c.speedUsed << c.healthUsed;
        EXPECT_EQ(w.health->animator->enabled(), c.healthCalls) << c.speedUsed << c.healthUsed;
        // The glow must follow the animator in both directions, so one left on after the call has
        // stopped fails here too.
        EXPECT_EQ(RoundWorld::Shown(w.speed->animator->glow.get()), w.speed->animator->enabled());
    }
}

TEST(BoostButtons, TheButtonsAndTheirBadgesLieOnTheScreenClearOfEveryOtherControl) {
    BoostWorld w;
    w.SetHealth(0.5f);
    w.r.SetRewardedReady(true);
    w.Frames(2);
    auto rectOf = [](const engine::Component* c) {
        return c->sceneObject().GetComponent<engine::UIRect>()->ScreenRect();
    };
    // The comparisons are strict, so rectangles that only touch do not overlap: one spanning 0 to
    // 10 and one spanning 10 to 20 pass.
    auto overlap = [](const engine::Rect& a, const engine::Rect& b) {
        return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
    };
    // Every other thing a finger can press on the round's HUD (the panels are closed).
    std::vector<const engine::Component*> others;
    // Generic because each search returns a list of a different component type. It leaves out the
    // boost buttons themselves, which would overlap with their own rectangles, and controls that
    // are not on screen.
    auto add = [&](const auto& found) {
        for (const engine::Component* c : found) {
            if (c->sceneObject().GetComponent<AdsSpeedBtn>() == nullptr && RoundWorld::Shown(c)) {
                others.push_back(c);
            }
        }
    };
    add(engine::FindObjectsOfType<engine::Button>());
    add(engine::FindObjectsOfType<engine::Joystick>());
    add(engine::FindObjectsOfType<engine::Toggle>());
    add(engine::FindObjectsOfType<engine::Slider>());
    add(engine::FindObjectsOfType<engine::TouchButton>());
    // With too short a list the overlap checks below would pass without comparing much.
    ASSERT_GE(others.size(), 5u) << "stick, jump, run, slider, pause, camera";
    for (const AdsSpeedBtn* b : {w.speed, w.health}) {
        ASSERT_TRUE(BoostWorld::Shown(b));
        // The badge is measured separately because its rectangle need not lie inside that of its
        // button.
        std::vector<engine::Rect> parts = {rectOf(b), rectOf(b->freeIcon->GetComponent<engine::UIRect>())};
        for (const engine::Rect& r : parts) {
            EXPECT_GE(r.min.x, 0.0f);
            EXPECT_GE(r.min.y, 0.0f);
            EXPECT_LE(r.max.x, PlayerWorld::SCREEN.x);
            EXPECT_LE(r.max.y, PlayerWorld::SCREEN.y);
            for (const engine::Component* other : others) {
                EXPECT_FALSE(overlap(r, rectOf(other)))
                    << b->sceneObject().name << " over " << other->sceneObject().name;
            }
        }
    }
    // The two boost buttons were kept out of the list above, so they are compared with each other
    // here.
    EXPECT_FALSE(overlap(rectOf(w.speed), rectOf(w.health)));
}
