/*
 * Collects work under a mutex and runs it on whichever thread calls Drain.
 */
#include "engine/core/MainThreadQueue.h"

#include <exception>
#include <string>

#include "engine/core/Log.h"

namespace engine {

void MainThreadQueue::Post(std::function<void()> work) {
    std::lock_guard lock(_mutex);
    _pending.push_back(std::move(work));
}

void MainThreadQueue::Drain() {
    std::vector<std::function<void()>> ready;
    {
        std::lock_guard lock(_mutex);
        // Work runs after the lock is released, so it may call Post without deadlock; what it
        // posts lands in _pending, not in this loop.
        ready.swap(_pending);
    }
    for (auto& work : ready) {
        // A throwing item is logged and the rest still run.
        try {
            work();
        } catch (const std::exception& e) {
            Log::Error(std::string("Exception in main-thread work: ") + e.what());
        } catch (...) {
            Log::Error("Exception in main-thread work");
        }
    }
}

bool MainThreadQueue::empty() const {
    std::lock_guard lock(_mutex);
    return _pending.empty();
}

} // namespace engine
