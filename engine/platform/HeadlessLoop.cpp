/*
 * Drives the engine with a fixed frame time for a set length of game time, optionally holding a
 * background pause partway. Only unpaused frames count towards that length. The run ends when they
 * are used up, when stop returns true, or when some other pause lasts too long.
 */
#include "engine/platform/HeadlessLoop.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

HeadlessLoop::Result HeadlessLoop::Run(Engine& engine, double seconds, float frameTime,
                                       const std::function<bool()>& stop, BackgroundPeriod background) {
    Result result;
    // Rounded because 1 s at 0.1f divides to just under 10, and truncation would lose a frame.
    const long frames = static_cast<long>(std::llround(seconds / frameTime));
    // In whole ticks, so the period starts and ends on the same frame in every run.
    const bool scripted = background.seconds > 0.0 && background.at >= 0.0;
    const long startFrame = scripted ? static_cast<long>(std::llround(background.at / frameTime)) : -1;
    // At least one tick, so a period shorter than half a frame still pauses the app once.
    const long backgroundTicks =
        scripted ? std::max(1L, static_cast<long>(std::llround(background.seconds / frameTime))) : 0;
    const long maxOtherPausedTicks = static_cast<long>(std::llround(MAX_OTHER_PAUSE_SECONDS / frameTime));
    bool backgroundDone = !scripted;
    long backgroundLeft = 0;
    long backgroundRun = 0;
    long otherPaused = 0;
    while (result.frames < frames) {
        if (!backgroundDone && result.frames >= startFrame) {
            backgroundDone = true;
            backgroundLeft = backgroundTicks;
            engine.HoldPause(AppPause::Background);
        }
        // Read before Frame, so a tick counts by the state it began in even if the pause changes
        // during it.
        const bool paused = engine.applicationPaused();
        engine.Frame(frameTime);
        if (backgroundLeft > 0) {
            ++backgroundRun;
            // Released after the frame, so a period of 3 ticks covers exactly 3 calls to Frame.
            if (--backgroundLeft == 0) {
                engine.ReleasePause(AppPause::Background);
            }
        } else if (paused && ++otherPaused > maxOtherPausedTicks) {
            Log::Error("the app stayed paused for more than " +
                       std::to_string(static_cast<int>(MAX_OTHER_PAUSE_SECONDS)) + " s; the run ends");
            break;
        }
        if (paused) {
            continue;
        }
        // A running frame clears the count, so separate short pauses never add up to the limit.
        otherPaused = 0;
        ++result.frames;
        if (stop && stop()) {
            break;
        }
    }
    result.gameSeconds = Time::time();
    result.realSeconds = Time::realtime();
    result.backgroundSeconds = static_cast<double>(backgroundRun) * frameTime;
    return result;
}

} // namespace engine
