#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace engine {

// Work finished on another thread (an HTTP reply, a service completion) is posted here and runs
// on the main thread at the start of the next frame. The only lock in the game loop.
class MainThreadQueue {
public:
    // Safe from any thread.
    void Post(std::function<void()> work);
    // Runs everything posted so far, in posting order; work posted meanwhile waits for the next drain.
    void Drain();
    bool empty() const;

private:
    mutable std::mutex _mutex;
    std::vector<std::function<void()>> _pending;
};

} // namespace engine
