#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Engine.h"

namespace engine {

// Calls after a delay on the engine's real clock (virtual in headless runs), so they go on while
// the game is frozen or the app paused. Runs its due calls at the start of a frame, on the main thread.
class RealTimeTimer : public FrameSystem {
public:
    using Id = std::uint64_t;

    // `seconds` <= 0 runs at the next frame, never inside the call. Calls due in the same frame run
    // in the order they were asked for.
    Id After(double seconds, std::function<void()> fn);
    void Cancel(Id id);
    std::size_t pending() const { return _calls.size(); }

    void BeginFrame() override;
    // Real time goes on while the app is paused, and so do the calls.
    void PausedFrame(float /*realDeltaTime*/) override { BeginFrame(); }

private:
    struct Call {
        Id id;
        double due;
        std::function<void()> fn;
    };
    std::vector<Call> _calls;
    Id _nextId = 0;
};

} // namespace engine
