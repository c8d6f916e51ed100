#include "engine/core/Time.h"

#include "engine/core/Trace.h"

namespace engine {

void Time::Reset() {
    _deltaTime = _unscaledDeltaTime = _frameDeltaTime = 0.0f;
    _time = _realtime = _pausedRealtime = 0.0;
    _timeScale = 1.0f;
    _frameCount = 0;
    _inFixedStep = false;
}

void Time::SetTimeScale(float scale) {
    // `!(scale > 0)` also catches NaN, which would stop every clock comparison from working.
    const float next = !(scale > 0.0f) ? 0.0f : scale;
    if (next == _timeScale) {
        return;
    }
    _timeScale = next;
    Trace::Event("time_scale", {{"scale", next}});
}

} // namespace engine
