#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Routine.h"

namespace engine {

class Component;

// Timed routines and delayed calls of every component, resumed by the frame loop.
class Scheduler {
public:
    Scheduler() = default;
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    RoutineId Start(Component& owner, Routine routine);
    void Stop(RoutineId id);
    // Stops the routines of a component (deactivated or destroyed).
    void StopRoutinesOf(const Component& owner);
    // Cancels the delayed calls of a component (destroyed).
    void CancelInvokesOf(const Component& owner);

    std::uint64_t Invoke(Component& owner, std::function<void()> fn, float delay, float interval);
    void CancelInvoke(std::uint64_t id);
    bool HasInvokes(const Component& owner) const;

    // Frame phase 4: routines waiting on seconds, frames or conditions, then the due calls.
    void ResumeTimed();
    void RunDueInvokes();
    // Frame phase 6: routines waiting for the end of the frame.
    void ResumeEndOfFrame();

    std::size_t routineCount() const;

private:
    struct RoutineEntry {
        RoutineId id;
        Component* owner;
        Routine::Handle handle;
        bool stopped = false;
        bool running = false;
    };
    struct InvokeEntry {
        std::uint64_t id;
        Component* owner;
        std::function<void()> fn;
        double due;
        float interval; // 0 = once
        bool cancelled = false;
    };
    enum class Phase { Timed, EndOfFrame };

    void Resume(Phase phase);
    void Advance(RoutineEntry& entry, Routine::Handle h, Phase phase);
    void Settle(RoutineEntry& entry, Routine::Handle h);
    void Finish(RoutineEntry& entry, Routine::Handle h);
    void Collect();

    std::vector<std::unique_ptr<RoutineEntry>> _routines;
    std::vector<InvokeEntry> _invokes;
    RoutineId _nextRoutine = 0;
    std::uint64_t _nextInvoke = 0;
    int _resumeDepth = 0;
};

} // namespace engine
