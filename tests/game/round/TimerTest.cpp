// The round clock and the score: truncation, the range events, the best score, and time that is not
// counted while the round is frozen or the player is dead.
#include <gtest/gtest.h>

#include "engine/store/SettingsStore.h"
#include "game/state/GameData.h"
#include "tests/game/round/RoundWorld.h"

using Quessa::Drovik::SDKs::Analytic::CoreAnalytic;

// Feeds the clock values on both sides of each bound. 14.9 must give 14 and score_range_1, where
// rounding would give 15 and the next range; 15.0 itself already belongs to score_range_2.
TEST(TimerScore, TheScoreIsTheTruncatedTimeAndTheRangeEventFollowsTheBounds) {
    RoundWorld w;
    const struct {
        double seconds;
        int score;
        const char* range;
    } cases[] = {
        {0.0, 0, "score_range_1"},     {14.9, 14, "score_range_1"},  {15.0, 15, "score_range_2"},
        {29.99, 29, "score_range_2"},  {30.0, 30, "score_range_3"},  {44.999, 44, "score_range_3"},
        {45.0, 45, "score_range_4"},   {59.9, 59, "score_range_4"},  {60.0, 60, "score_range_5"},
        {89.99, 89, "score_range_5"},  {90.0, 90, "score_range_6"},  {3600.5, 3600, "score_range_6"},
    };
    for (const auto& c : cases) {
        // Emptied for each case so that entries 0 and 1 of the queue are this case's score and
        // range events.
        CoreAnalytic::ResetQueue();
        w.timer->currentTime = c.seconds;
        EXPECT_EQ(w.timer->Score(), c.score) << c.seconds;
        Timer::SendScoreEvents(w.timer->Score());
        ASSERT_EQ(CoreAnalytic::queueData.size(), 2u) << c.seconds;
        EXPECT_EQ(CoreAnalytic::queueData[0].name, "log_score");
        const engine::AnalyticsParams expected{{"score", std::int64_t{c.score}}};
        EXPECT_EQ(CoreAnalytic::queueData[0].params, expected) << c.seconds;
        EXPECT_EQ(CoreAnalytic::queueData[1].name, c.range) << c.seconds;
    }
}

TEST(TimerScore, OnlyAStrictlyBetterScoreIsKeptAsTheBest) {
    RoundWorld w;
    const struct {
        int stored; // -1: none
        int score;
        bool record;
        int best;
    } cases[] = {
        {-1, 0, false, 0}, // 0 is not above the missing 0
        {-1, 1, true, 1},  {12, 12, false, 12}, {12, 13, true, 13}, {12, 5, false, 12},
    };
    for (const auto& c : cases) {
        engine::SettingsStore& store = engine::SettingsStore::Shared();
        // The key is removed first, because a record written by the previous case would otherwise
        // count as this one's stored best.
        store.DeleteKey("HighScore");
        if (c.stored >= 0) {
            store.SetInt("HighScore", c.stored);
        }
        EXPECT_EQ(Timer::RecordScore(c.score), c.record) << c.stored << " vs " << c.score;
        EXPECT_EQ(GameData::GetHighScore(), c.best);
        // A score that sets no record must not create the key: with nothing stored, a score of 0
        // leaves it absent, while a score of 1 writes it.
        EXPECT_EQ(store.HasKey("HighScore"), c.stored >= 0 || c.record);
    }
}

TEST(TimerScore, TheClockCountsScaledTimeAndNotWhileFrozenOrDead) {
    RoundWorld w;
    w.p.Begin();
    w.p.world.Step(2.0f);
    const double running = w.timer->currentTime;
    // The expected 2.167 s is the 2 s step plus ten frames of 1/60 s already counted by then. The
    // tolerance of 0.05 is three frames.
    EXPECT_NEAR(running, 2.0 + 10.0 / 60.0, 0.05);
    EXPECT_EQ(w.timer->scoreTxt->text, std::to_string(w.timer->Score()));

    w.PressEscape(); // paused
    ASSERT_TRUE(RoundWorld::Open(w.pause));
    // Read after the panel is open, since PressEscape itself runs two frames. From here the value
    // must not move at all, hence the exact comparison.
    const double paused = w.timer->currentTime;
    w.p.world.Step(3.0f);
    EXPECT_EQ(w.timer->currentTime, paused);
    w.Tap(w.pause->resumeBtn.get());
    ASSERT_FALSE(RoundWorld::Open(w.pause));
    w.p.world.Step(1.0f);
    // The tap on resume also runs two frames, at most about 0.033 s of extra clock time, which
    // fits the tolerance.
    EXPECT_NEAR(w.timer->currentTime, paused + 1.0, 0.05);

    w.Kill();
    ASSERT_TRUE(w.p.player->isDie);
    // Taken right after the kill with no frame between, so even one more counted frame would break
    // the equality below.
    const double dead = w.timer->currentTime;
    w.p.world.Step(3.0f); // before the offer: time runs, the clock does not
    EXPECT_EQ(w.timer->currentTime, dead);
    EXPECT_TRUE(w.timer->stopped);
}
