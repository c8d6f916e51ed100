/*
 * The static count of held freezes drives the clock: the scale is set only on the step from 0 to 1
 * and on the one back to 0.
 */
#include "game/state/TimeFreeze.h"

#include <utility>

#include "engine/core/Time.h"

TimeFreeze::TimeFreeze(TimeFreeze&& other) noexcept
    : _held(std::exchange(other._held, false)), _reason(std::move(other._reason)) {}

TimeFreeze& TimeFreeze::operator=(TimeFreeze&& other) noexcept {
    if (this != &other) {
        // With both sides holding, the count goes from 2 to 1, so the clock stays stopped while
        // the hold moves over.
        Release();
        _held = std::exchange(other._held, false);
        _reason = std::move(other._reason);
    }
    return *this;
}

void TimeFreeze::Hold(std::string reason) {
    if (_held) {
        return;
    }
    _held = true;
    _reason = std::move(reason);
    if (++_count == 1) {
        Apply(0.0f);
    }
}

void TimeFreeze::Release() {
    if (!_held) {
        return;
    }
    _held = false;
    if (--_count == 0) {
        Apply(1.0f);
    }
}

void TimeFreeze::Apply(float scale) {
    engine::Time::SetTimeScale(scale);
}
