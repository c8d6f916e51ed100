/*
 * Adds up the round's time and turns it into the score, its analytics events and the stored best
 * score. Update advances the clock and Score reads it; the static methods work on the score they
 * are given, so they need no Timer object.
 */
#include "game/round/Timer.h"

#include <cmath>
#include <string>

#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/ui/Label.h"
#include "game/services/ConstString.h"
#include "game/services/CoreAnalytic.h"
#include "game/state/GameData.h"

using DefaultNamespace::ConstString;
using Quessa::Drovik::SDKs::Analytic::CoreAnalytic;

void Timer::Update() {
    if (stopped) {
        return;
    }
    currentTime += engine::Time::deltaTime();
    if (engine::Label* label = scoreTxt.get()) {
        label->text = std::to_string(Score());
    }
}

int Timer::Score() const {
    // A day of play is far inside an int; the clamp keeps a broken clock from overflowing the cast.
    const double whole = std::trunc(currentTime);
    // 14.9 seconds score 14; zero or a negative time scores 0.
    return whole <= 0.0 ? 0 : whole >= 2147483647.0 ? 2147483647 : static_cast<int>(whole);
}

std::string_view Timer::ScoreRangeEvent(int score) {
    // Each limit belongs to the next range: 14 is in the first, 15 in the second, 90 in the last.
    if (score < 15) {
        return ConstString::score_range_1;
    }
    if (score < 30) {
        return ConstString::score_range_2;
    }
    if (score < 45) {
        return ConstString::score_range_3;
    }
    if (score < 60) {
        return ConstString::score_range_4;
    }
    if (score < 90) {
        return ConstString::score_range_5;
    }
    return ConstString::score_range_6;
}

void Timer::SendScoreEvents(int score) {
    CoreAnalytic::LogEvent(false, ConstString::log_score, {{"score", score}});
    CoreAnalytic::LogEvent(false, ScoreRangeEvent(score));
}

bool Timer::RecordScore(int score) {
    // Compared before storing, since afterwards the two would be equal. The trace reads the best
    // score again, so it reports the new one.
    const bool record = score > GameData::GetHighScore();
    if (record) {
        GameData::SetHighScore(score);
    }
    engine::Trace::Event("score", {{"score", score}, {"high_score", GameData::GetHighScore()}, {"record", record}});
    return record;
}
