// The round's flow through its panels: the death sequence, the revival offer, game over, win and
// pause, the buttons that leave the round, and who holds the round's time.
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "game/state/GameData.h"
#include "game/state/GameTags.h"
#include "tests/game/round/RoundWorld.h"

using engine::Time;

namespace {

// The top-most open panel's name after `seconds` more of the round.
std::string PanelAfter(RoundWorld& w, float seconds) {
    // The seconds are real time: the countdown below keeps running on such steps while the time
    // scale is 0.
    w.p.world.Step(seconds);
    return w.ui->OpenPanelName();
}

} // namespace

// Two checks bracket the 3.8 s delay: 3.7 s after the kill no panel is open, and 0.2 s later, at
// 3.9 s, the right one is. The two passes differ only in whether a rewarded ad is ready.
TEST(RoundFlow, ADeathLeadsToTheOfferWhenARewardedAdIsReadyElseToGameOverAfter3Point8Seconds) {
    for (const bool ready : {true, false}) {
        RoundWorld w;
        w.p.Begin();
        w.SetRewardedReady(ready);
        w.Kill();
        EXPECT_EQ(PanelAfter(w, 3.7f), "") << "too early";
        EXPECT_FALSE(w.ui->controlGroup->activeSelf()) << "the controls go with the death";
        EXPECT_EQ(PanelAfter(w, 0.2f), ready ? "revival" : "game_over");
        EXPECT_EQ(Time::timeScale(), 0.0f);
        // Both counts are checked in both passes, so opening the wrong panel beside the right one
        // fails too. The second pass expects no revival event right after the first saw one, so
        // the record of events has to start empty with each RoundWorld.
        EXPECT_EQ(RoundWorld::Count("revival_panel_appear"), ready ? 1 : 0);
        EXPECT_EQ(RoundWorld::Count("game_over_appear"), ready ? 0 : 1);
    }
}

TEST(RoundFlow, TheOfferCountsDownInRealTimeAndOffersTheRefusalAfterThreeSeconds) {
    RoundWorld w;
    w.p.Begin();
    w.SetRewardedReady(true);
    w.Kill();
    ASSERT_EQ(w.UntilAPanelOpens(), "revival");
    engine::Label* count = w.revival->txtCountDown.get();
    engine::Button* no = w.revival->noButton.get();
    // The waits add up: the checks fall at 0, 0.95, 1.05, 2.05, 2.85 and 3.05 s after the offer is
    // seen open. The label must still read 3 just before the first second, then 2 by 1.05 s and 1
    // by 2.05 s, and be gone by 3.05 s.
    const struct {
        float after;
        const char* label; // nullptr: hidden
    } steps[] = {{0.0f, "3"}, {0.95f, "3"}, {0.1f, "2"}, {1.0f, "1"}, {0.8f, "1"}, {0.2f, nullptr}};
    for (const auto& s : steps) {
        w.p.world.Step(s.after);
        EXPECT_EQ(RoundWorld::Shown(count), s.label != nullptr);
        if (s.label) {
            EXPECT_EQ(count->text, s.label);
        }
        // The count and the refusal exclude each other, so exactly one of them shows at each step,
        // while the revive button stays throughout.
        EXPECT_EQ(RoundWorld::Shown(no), s.label == nullptr) << "the refusal comes with the end of the count";
        EXPECT_TRUE(RoundWorld::Shown(w.revival->reviveButton.get()));
    }
    EXPECT_EQ(Time::timeScale(), 0.0f);
    w.p.world.Step(30.0f);
    EXPECT_EQ(w.ui->OpenPanelName(), "revival") << "no time limit";
    w.Tap(no);
    EXPECT_EQ(w.ui->OpenPanelName(), "game_over");
    EXPECT_FALSE(RoundWorld::Open(w.revival));
    EXPECT_EQ(Time::timeScale(), 0.0f) << "game over holds the round now";
}

TEST(RoundFlow, TheRewardRevivesAtTheReviveFractionImmuneAndASecondDeathIsOfferedAgain) {
    RoundWorld w;
    w.p.Begin();
    w.SetRewardedReady(true);
    w.Kill();
    ASSERT_EQ(PanelAfter(w, 3.9f), "revival");
    // Read with the offer already open, so the later check shows that the wait for the ad adds
    // nothing to the clock.
    const double atDeath = w.timer->currentTime;
    w.Tap(w.revival->reviveButton.get());
    ASSERT_TRUE(w.network.showing(engine::AdFormat::Rewarded));
    EXPECT_EQ(w.network.lastPlacement(engine::AdFormat::Rewarded), "Revive");
    EXPECT_EQ(w.ui->OpenPanelName(), "revival") << "the offer waits for the reward";
    // The test plays the ad network's part: the tap only asks for the ad, and the player is
    // revived after these calls report it displayed, rewarded and hidden. The frames that follow
    // let the round act on the result.
    w.network.Display(engine::AdFormat::Rewarded);
    w.network.Reward(engine::AdFormat::Rewarded);
    w.network.Hide(engine::AdFormat::Rewarded);
    w.p.world.Frames(2);
    SC_FPSController& player = *w.p.player;
    EXPECT_FALSE(player.isDie);
    EXPECT_NEAR(w.p.health(), player.percentReviveHP * player.MAX_HP, 0.5f) << "a frame of regeneration at most";
    EXPECT_TRUE(player.isImmortal);
    EXPECT_EQ(player.sceneObject().tag, "Immortal");
    EXPECT_EQ(w.ui->OpenPanelName(), "");
    EXPECT_TRUE(w.ui->controlGroup->activeSelf());
    EXPECT_EQ(Time::timeScale(), 1.0f);
    w.p.world.Step(1.0f);
    EXPECT_NEAR(w.timer->currentTime, atDeath + 1.0, 0.05) << "the clock runs again";
    EXPECT_EQ(RoundWorld::Count("use_revival_ads"), 1);

    // A second of the immunity has already passed, so a step of its full length lands beyond its
    // end. The second kill needs that, and the assertion on isDie confirms that it took effect.
    w.p.world.Step(player.timeImmortalWhenRevive);
    EXPECT_EQ(player.sceneObject().tag, GameTags::TAG_PLAYER);
    // Made ready again, because a death with no rewarded ad ready leads to game over instead of
    // the offer.
    w.SetRewardedReady(true);
    w.Kill();
    ASSERT_TRUE(player.isDie);
    EXPECT_EQ(PanelAfter(w, 3.9f), "revival") << "offered again";
    EXPECT_EQ(w.revival->txtCountDown->text, "3") << "with its countdown again";
    EXPECT_FALSE(RoundWorld::Shown(w.revival->noButton.get()));
    EXPECT_EQ(RoundWorld::Count("revival_panel_appear"), 2);
    // The second offer raises revival_panel_appear to 2 but must not send this event again.
    EXPECT_EQ(RoundWorld::Count("first_revival_panel_appear"), 1);
}

TEST(RoundFlow, TheLeavingButtonsLoadTheLevelOfTheMapOrTheMenuOnceBehindAnInterstitial) {
    enum class Panel { GameOver, Win, Pause };
    // Leaving for the menu loads scene 0 whatever the map, and a retry loads scene mapId + 1: map
    // 0 gives 1, map 1 gives 2 and map 2 gives 3.
    const struct {
        Panel panel;
        bool retry;
        int mapId;
        int scene;
        const char* placement;
    } cases[] = {
        {Panel::GameOver, true, 1, 2, "Retry"},   {Panel::GameOver, false, 1, 0, "MainMenu"},
        {Panel::GameOver, true, 0, 1, "Retry"},   {Panel::Win, true, 2, 3, "Retry"},
        {Panel::Win, false, 2, 0, "MainMenu"},    {Panel::Pause, false, 2, 0, "MainMenu"},
    };
    for (const auto& c : cases) {
        RoundWorld w;
        w.p.Begin();
        // A random map was drawn and its scene set mapId when built: the retry replays it.
        GameData::mapId = c.mapId;
        engine::Button* button = nullptr;
        if (c.panel == Panel::GameOver) {
            w.ui->ShowGameOver();
            button = (c.retry ? w.gameOver->retryBtn : w.gameOver->mainmenuBtn).get();
        } else if (c.panel == Panel::Win) {
            w.ui->ShowWin();
            button = (c.retry ? w.win->retryBtn : w.win->mainmenuBtn).get();
        } else {
            w.ui->Pause();
            button = w.pause->mainMenuBtn.get();
        }
        w.network.SetReady(engine::AdFormat::Interstitial, "inter-unit", true);
        w.p.world.Frame();
        // Two quick taps: the first one counts.
        const engine::Rect r = button->sceneObject().GetComponent<engine::UIRect>()->ScreenRect();
        w.hand.Tap(r.center());
        w.p.world.Frames(2);
        w.hand.Tap(r.center());
        w.p.world.Frames(2);
        EXPECT_EQ(w.network.CountCalls("Show", engine::AdFormat::Interstitial), 1) << c.placement;
        EXPECT_EQ(w.network.lastPlacement(engine::AdFormat::Interstitial), c.placement);
        EXPECT_TRUE(w.loaded.empty()) << "the scene waits for the interstitial";
        w.network.Display(engine::AdFormat::Interstitial);
        w.network.Hide(engine::AdFormat::Interstitial);
        w.p.world.Frames(2);
        // Comparing the whole list, not just its last entry, also catches a scene that is loaded
        // twice.
        EXPECT_EQ(w.loaded, std::vector<int>{c.scene}) << c.placement << " " << c.mapId;
    }
}

TEST(RoundFlow, EachPanelHoldsOnlyItsOwnFreezeSoClosingThePauseOverAnEndPanelKeepsTheRoundFrozen) {
    enum class Under { None, GameOver, Win, Revival };
    for (const Under under : {Under::None, Under::GameOver, Under::Win, Under::Revival}) {
        RoundWorld w;
        w.p.Begin();
        if (under == Under::GameOver) {
            w.ui->ShowGameOver();
        } else if (under == Under::Win) {
            w.ui->ShowWin();
        } else if (under == Under::Revival) {
            w.ui->ShowRevivalPanel();
        }
        w.p.world.Frame();
        w.PressEscape();
        EXPECT_EQ(w.ui->OpenPanelName(), "pause");
        EXPECT_EQ(Time::timeScale(), 0.0f);
        w.Tap(w.pause->resumeBtn.get());
        EXPECT_FALSE(RoundWorld::Open(w.pause));
        // With a panel beneath, that panel's own hold outlives the pause's, so one is left and
        // time stays at 0. With none, the holds drop to 0 and the scale returns to 1.
        EXPECT_EQ(Time::timeScale(), under == Under::None ? 1.0f : 0.0f) << static_cast<int>(under);
        EXPECT_EQ(TimeFreeze::heldCount(), under == Under::None ? 0 : 1);
    }
}

TEST(RoundFlow, TheGameOverPanelScoresOnceAndShowsANewRecordOnlyAboveTheBest) {
    // The score is the seconds cut to a whole number, not rounded, and a record must be strictly
    // above the best. So 0.5 s scores 0 and does not beat 0, 12.9 s scores 12 and only ties with
    // 12, and 13.0 s scores 13 and wins.
    const struct {
        int best;
        double seconds;
        bool record;
    } cases[] = {{0, 0.5, false}, {0, 12.7, true}, {12, 12.9, false}, {12, 13.0, true}};
    for (const auto& c : cases) {
        RoundWorld w;
        engine::SettingsStore::Shared().SetInt("HighScore", c.best);
        w.p.Begin();
        w.timer->currentTime = c.seconds;
        w.timer->StopCount();
        w.ui->ShowGameOver();
        w.p.world.Frame();
        EXPECT_EQ(w.gameOver->txtScore->text, std::to_string(static_cast<int>(c.seconds)));
        EXPECT_EQ(RoundWorld::Shown(w.gameOver->newGroup.get()), c.record) << c.best << " " << c.seconds;
        EXPECT_EQ(GameData::GetHighScore(), c.record ? static_cast<int>(c.seconds) : c.best);
        EXPECT_EQ(RoundWorld::Count("log_score"), 1);
        // The pause opened over the game-over panel must show the best as it now stands, so a new
        // record has to be stored by then.
        w.PressEscape();
        EXPECT_EQ(w.pause->highScoreTxt->text, "HighScore: " + std::to_string(GameData::GetHighScore()));
    }
}

TEST(RoundFlow, TheWinPanelShowsTheTimeTakenAndLeavesTheBestScoreAlone) {
    RoundWorld w;
    engine::SettingsStore::Shared().SetInt("HighScore", 5);
    w.p.Begin();
    w.timer->currentTime = 57.9;
    w.ui->ShowWin();
    w.p.world.Frame();
    EXPECT_EQ(w.win->txtScore->text, "Time: 57");
    ASSERT_EQ(RoundWorld::Count("win_coin_mode"), 1);
    // A time of 57 would beat the stored 5, so the unchanged best shows that a win is not entered
    // as a high score.
    EXPECT_EQ(GameData::GetHighScore(), 5);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    const double frozen = w.timer->currentTime;
    w.p.world.Step(2.0f);
    EXPECT_EQ(w.timer->currentTime, frozen);
}

TEST(RoundFlow, TheHudShowsTheBestScoreOnlyWhenThereIsOneAndThePauseHidesItInCoinMode) {
    for (const int best : {0, 12}) {
        for (const GameMode mode : {GameMode::SURVIVAL, GameMode::COIN}) {
            RoundWorld w;
            engine::SettingsStore::Shared().SetInt("HighScore", best);
            GameData::GameMode = mode;
            w.p.Begin();
            EXPECT_EQ(RoundWorld::Shown(w.ui->txtHighScore.get()), best != 0);
            if (best != 0) {
                EXPECT_EQ(w.ui->txtHighScore->text, "12");
            }
            w.ui->Pause();
            w.p.world.Frame();
            EXPECT_EQ(RoundWorld::Shown(w.pause->highScoreTxt.get()), mode == GameMode::SURVIVAL);
            // The text is filled in even in coin mode, where the label is hidden, and a best of 0
            // is still written out here although the HUD hides it.
            EXPECT_EQ(w.pause->highScoreTxt->text, "HighScore: " + std::to_string(best));
        }
    }
}

TEST(RoundFlow, TheCameraButtonCyclesTheViewsAndNamesEach) {
    RoundWorld w;
    w.p.Begin();
    EXPECT_EQ(w.ui->txtCamBtn->text, "CAM_FPS");
    // The third tap comes back to CAM_FPS, and the fourth shows that the cycle starts over in the
    // same order.
    for (const char* name : {"CAM_TPS", "CAM_TOP_DOWN", "CAM_FPS", "CAM_TPS"}) {
        w.Tap(w.ui->switchCamBtn.get());
        EXPECT_EQ(w.ui->txtCamBtn->text, name);
    }
}
