#include "engine/platform/HeadlessLoop.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"

namespace engine {

HeadlessLoop::Result HeadlessLoop::Run(Engine& engine, double seconds, float frameTime,
                                       const std::function<bool()>& stop) {
    Result result;
    const long frames = static_cast<long>(std::llround(seconds / frameTime));
    for (long i = 0; i < frames; ++i) {
        engine.Frame(frameTime);
        ++result.frames;
        if (stop && stop()) {
            break;
        }
    }
    result.gameSeconds = Time::time();
    result.realSeconds = Time::realtime();
    return result;
}

} // namespace engine
