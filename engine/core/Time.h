#pragma once

namespace engine {

// The frame's clocks. Set by the engine at the start of each frame; read by everyone.
// Inside FixedUpdate, deltaTime() is the physics step.
class Time {
public:
    static constexpr float fixedDeltaTime = 0.02f;
    static constexpr float maximumDeltaTime = 1.0f / 3.0f;

    static float deltaTime() { return _deltaTime; }
    static float unscaledDeltaTime() { return _unscaledDeltaTime; }
    // The scaled game clock, seconds since the engine started.
    static double time() { return _time; }
    // The real clock (virtual in headless runs), seconds since the engine started. It goes on while
    // the app is paused, as a phone's clock does: service time-outs, retries and pacing use it.
    static double realtime() { return _realtime; }
    // The real clock less the time the app spent paused: what WaitRealtime waits on, so a real-time
    // countdown of the game does not run out in the background.
    static double unpausedRealtime() { return _realtime - _pausedRealtime; }
    static float timeScale() { return _timeScale; }
    // Negative and NaN scales are taken as 0. A change adds a trace event "time_scale" {"scale"}.
    static void SetTimeScale(float scale);
    static long frameCount() { return _frameCount; }
    static bool inFixedStep() { return _inFixedStep; }

private:
    friend class Engine;
    static void Reset();

    static inline float _deltaTime = 0.0f;
    static inline float _unscaledDeltaTime = 0.0f;
    static inline float _frameDeltaTime = 0.0f;
    static inline double _time = 0.0;
    static inline double _realtime = 0.0;
    static inline double _pausedRealtime = 0.0;
    static inline float _timeScale = 1.0f;
    static inline long _frameCount = 0;
    static inline bool _inFixedStep = false;
};

} // namespace engine
