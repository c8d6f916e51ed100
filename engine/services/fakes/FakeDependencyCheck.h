#pragma once

#include <deque>
#include <optional>

#include "engine/core/MainThreadQueue.h"
#include "engine/services/DependencyCheck.h"

namespace engine {

// A recording dependency check for tests: checks wait until the test completes them, or are
// answered on the next frame once a reply is set.
class FakeDependencyCheck : public DependencyCheck {
public:
    explicit FakeDependencyCheck(MainThreadQueue& queue) : _queue(queue) {}

    void CheckAndFix(Done done) override;

    int calls() const { return _calls; }
    std::size_t pending() const { return _pending.size(); }
    // Completes the oldest waiting check now; false when none waits.
    bool Complete(DependencyStatus status);
    // Later checks are answered with `status` when the main-thread queue drains.
    void Reply(DependencyStatus status) { _reply = status; }

private:
    MainThreadQueue& _queue;
    std::deque<Done> _pending;
    std::optional<DependencyStatus> _reply;
    int _calls = 0;
};

} // namespace engine
