#pragma once

#include <functional>

namespace engine {

class Engine;

// A scripted stay in the background, as when a phone's player switches away: from `at` seconds
// of game frames into the run, the app is paused (AppPause::Background) for `seconds` of the
// virtual real clock, then resumes. The background comes on top of the run's seconds.
// [Limits: at >= 0; seconds > 0, else there is no background]
struct BackgroundPeriod {
    double at = 0.0;
    double seconds = 0.0;
};

// Runs an engine without a window: fixed real frame time, a virtual real clock that advances
// with it, as fast as the CPU allows. A run repeats exactly for a seed.
class HeadlessLoop {
public:
    struct Result {
        long frames = 0; // game frames; none while the app is paused
        double gameSeconds = 0.0;
        double realSeconds = 0.0; // on the virtual clock, the background included
        double backgroundSeconds = 0.0;
    };

    // A pause held by someone else (a full-screen ad) for longer than this ends the run with an
    // error line, so a pause nobody releases cannot hang a run.
    static constexpr double MAX_OTHER_PAUSE_SECONDS = 3600.0;

    // Runs until `seconds` of real (virtual) time have passed in game frames, or `stop` answers true
    // after a game frame. Paused ticks (the background, or a pause held by someone else) move the
    // virtual clock on by one frame time each, without a game frame, and do not count towards
    // `seconds`.
    static Result Run(Engine& engine, double seconds, float frameTime = 1.0f / 60.0f,
                      const std::function<bool()>& stop = nullptr, BackgroundPeriod background = {});
};

} // namespace engine
