/*
 * Answers a check through the main-thread queue when a reply was set beforehand, and otherwise
 * parks its callback until Complete hands the oldest one a status.
 */
#include "engine/services/fakes/FakeDependencyCheck.h"

namespace engine {

void FakeDependencyCheck::CheckAndFix(Done done) {
    ++_calls;
    if (_reply) {
        _queue.Post([done = std::move(done), status = *_reply] { done(status); });
        return;
    }
    _pending.push_back(std::move(done));
}

bool FakeDependencyCheck::Complete(DependencyStatus status) {
    if (_pending.empty()) {
        return false;
    }
    // Taken off the deque before it runs, so a callback that starts another check finds the deque
    // consistent.
    Done done = std::move(_pending.front());
    _pending.pop_front();
    done(status);
    return true;
}

} // namespace engine
