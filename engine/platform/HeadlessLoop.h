#pragma once

#include <functional>

namespace engine {

class Engine;

// Runs an engine without a window: fixed real frame time, a virtual real clock that advances
// with it, as fast as the CPU allows. A run repeats exactly for a seed.
class HeadlessLoop {
public:
    struct Result {
        long frames = 0;
        double gameSeconds = 0.0;
        double realSeconds = 0.0; // on the virtual clock
    };

    // Runs until `seconds` of real (virtual) time have passed or `stop` answers true after a frame.
    static Result Run(Engine& engine, double seconds, float frameTime = 1.0f / 60.0f,
                      const std::function<bool()>& stop = nullptr);
};

} // namespace engine
