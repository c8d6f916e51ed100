/*
 * Formats the current scale into a fixed local buffer and logs it.
 */
#include "game/bots/TimeScaleDebug.h"

#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

void TimeScaleDebug::Update() {
    char text[48];
    // The size argument bounds the write, and %g drops trailing zeros, so 1.0 prints as 1.
    std::snprintf(text, sizeof text, "Time scale: %g", static_cast<double>(engine::Time::timeScale()));
    engine::Log::Info(text);
}
