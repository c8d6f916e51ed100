#pragma once

#include <string_view>

#include "engine/core/Ref.h"
#include "game/state/FastSingleton.h"

namespace engine {
class Label;
} // namespace engine

// The round clock: counts the scaled seconds the player has been alive in the round and shows them,
// whole, on the HUD's score label. The truncated count is the round's score in both modes. Scaled
// time stands still while anything freezes the round, so pauses, the tutorial and the panels are
// not counted; the death stops the clock and a revival starts it again.
class Timer : public FastSingleton<Timer> {
public:
    engine::Ref<engine::Label> scoreTxt;
    double currentTime = 0.0;
    bool stopped = false;

    void Update() override;

    void StopCount() { stopped = true; }
    void Revival() { stopped = false; }

    // currentTime truncated toward zero.
    int Score() const;

    // The range event of a score: "score_range_1" (0 to 14) ... "score_range_6" (90 and above).
    static std::string_view ScoreRangeEvent(int score);
    // "log_score" with the score, then its range event; both every time.
    static void SendScoreEvents(int score);
    // Stores `score` as "HighScore" when it beats the stored one (strictly) and saves the store.
    // Traces "score" (score, high_score, record). True for a new record.
    static bool RecordScore(int score);
};
