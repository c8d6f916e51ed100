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
    // The real clock (virtual in headless runs), seconds since the engine started.
    static double realtime() { return _realtime; }
    static float timeScale() { return _timeScale; }
    // Negative scales are clamped to 0.
    static void SetTimeScale(float scale) { _timeScale = scale < 0.0f ? 0.0f : scale; }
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
    static inline float _timeScale = 1.0f;
    static inline long _frameCount = 0;
    static inline bool _inFixedStep = false;
};

} // namespace engine
