/*
 * Runs coroutines and delayed calls against the frame clocks. Start runs a routine to its first
 * wait; later Resume passes go down each chain of nested routines to the innermost wait, resume it
 * when ready and let Settle carry finished children back into their parents. Stopping only marks
 * an entry, because the routine may be on the call stack at that moment, and Collect destroys it
 * later. Delayed calls sit in a list of their own, where cancelling also just marks and
 * RunDueInvokes erases after its calls.
 */
#include "engine/core/Scheduler.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

namespace detail {
long CurrentFrame() { return Time::frameCount(); }
double ScaledClock() { return Time::time(); }
double RealClock() { return Time::unpausedRealtime(); }
} // namespace detail

void Routine::await_suspend(Handle parent) {
    auto& p = parent.promise();
    p.wait = WaitKind::Child;
    p.child = Take();
    p.suspendedFrame = detail::CurrentFrame();
    // The scheduler starts the child when it settles the parent.
}

namespace {

// Rethrows the stored exception just to read its message; anything not derived from std::exception
// keeps the default text.
void LogRoutineError(const Component* owner, std::exception_ptr error) {
    std::string what = "unknown exception";
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    Log::Error("Exception in a routine of " + (owner ? owner->DisplayName() : std::string("?")) + ": " + what);
}

} // namespace

Scheduler::~Scheduler() {
    for (auto& entry : _routines) {
        if (entry->handle) {
            entry->handle.destroy();
        }
    }
}

// Returns 0 for an empty routine. Real ids start at 1, since the counter is raised before it is
// used.
RoutineId Scheduler::Start(Component& owner, Routine routine) {
    Routine::Handle h = routine.Take();
    if (!h) {
        return 0;
    }
    auto entry = std::make_unique<RoutineEntry>(RoutineEntry{++_nextRoutine, &owner, h});
    // The entry lives on the heap, so this reference holds even when the body starts more routines
    // and the vector reallocates.
    RoutineEntry& e = *entry;
    _routines.push_back(std::move(entry));
    // While the depth is above 0, a Start or Stop called from the body does not collect entries.
    ++_resumeDepth;
    e.running = true;
    h.promise().started = true;
    h.resume();
    Settle(e, h);
    e.running = false;
    --_resumeDepth;
    // Read before Collect, which frees the entry if the routine ended without waiting.
    const RoutineId id = e.id;
    if (_resumeDepth == 0) {
        Collect();
    }
    return id;
}

// Say A awaits B and B awaits C. When C ends, its frame is destroyed and B resumes; if B then ends
// too, A resumes within the same call, but if B waits on seconds, A stays parked on it.
void Scheduler::Settle(RoutineEntry& entry, Routine::Handle h) {
    // Start or finish nested routines until h waits on something the frame must bring.
    while (!entry.stopped && !h.done() && h.promise().wait == Routine::WaitKind::Child) {
        Routine::Handle child = h.promise().child;
        if (!child.promise().started) {
            child.promise().started = true;
            child.resume();
        }
        Settle(entry, child);
        if (!child.done()) {
            return;
        }
        // A child's error ends the whole chain: its parent is not resumed, and the marked entry is
        // collected later.
        if (child.promise().error) {
            LogRoutineError(entry.owner, child.promise().error);
            entry.stopped = true;
            return;
        }
        child.destroy();
        // Cleared before resuming, since h may await another nested routine and set both fields
        // again.
        h.promise().child = {};
        h.promise().wait = Routine::WaitKind::None;
        h.resume();
    }
}

// Only the innermost routine waits on the frame, so this descends to it first and settles each
// level on the way back up.
void Scheduler::Advance(RoutineEntry& entry, Routine::Handle h, Phase phase) {
    auto& p = h.promise();
    if (p.wait == Routine::WaitKind::Child) {
        Advance(entry, p.child, phase);
        Settle(entry, h);
        return;
    }
    const long frame = Time::frameCount();
    bool ready = false;
    switch (p.wait) {
    case Routine::WaitKind::Seconds:
        // The frame test keeps a wait from ending in the frame it began: a zero-second wait begun
        // in frame 10 goes on in frame 11 at the earliest.
        ready = phase == Phase::Timed && frame > p.suspendedFrame && Time::time() >= p.wakeAt;
        break;
    case Routine::WaitKind::Realtime:
        ready = phase == Phase::Timed && frame > p.suspendedFrame && Time::unpausedRealtime() >= p.wakeAt;
        break;
    case Routine::WaitKind::NextFrame:
        ready = phase == Phase::Timed && frame > p.suspendedFrame;
        break;
    case Routine::WaitKind::Until:
        // The predicate comes last so that it is not called in the wrong phase or in the frame the
        // wait began. An empty one counts as true.
        ready = phase == Phase::Timed && frame > p.suspendedFrame && (!p.until || p.until());
        break;
    case Routine::WaitKind::EndOfFrame:
        // No frame test here: a wait begun in the timed phase ends in the same frame, while one
        // begun during the end-of-frame pass is left for the next such pass.
        ready = phase == Phase::EndOfFrame;
        break;
    case Routine::WaitKind::None:
    case Routine::WaitKind::Child:
        break;
    }
    if (ready) {
        // Cleared before resuming, because the body sets its next wait while it runs and clearing
        // afterwards would wipe that out.
        p.wait = Routine::WaitKind::None;
        p.until = nullptr;
        h.resume();
        Settle(entry, h);
    }
}

void Scheduler::Resume(Phase phase) {
    ++_resumeDepth;
    // Routines started while this pass runs have already run to their first wait.
    const std::size_t count = _routines.size();
    // Indexed rather than iterated, as a resumed body may append entries; the raised depth keeps
    // Start and Stop from removing any meanwhile.
    for (std::size_t i = 0; i < count; ++i) {
        RoutineEntry& e = *_routines[i];
        if (e.stopped || e.running || e.handle.done()) {
            continue;
        }
        e.running = true;
        try {
            Advance(e, e.handle, phase);
        } catch (...) {
            // Only a predicate of WaitUntil can throw here; the routine bodies store their errors.
            LogRoutineError(e.owner, std::current_exception());
            // The wait is still in place, so without the mark the same predicate would be called
            // again on the next timed pass.
            e.stopped = true;
        }
        e.running = false;
    }
    --_resumeDepth;
    Collect();
}

void Scheduler::Collect() {
    for (auto& e : _routines) {
        if (!e->running && e->handle && e->handle.done() && e->handle.promise().error) {
            LogRoutineError(e->owner, e->handle.promise().error);
            e->handle.promise().error = nullptr;
        }
    }
    std::erase_if(_routines, [](const std::unique_ptr<RoutineEntry>& e) {
        // A running entry has its coroutine on the call stack, and destroying one that is not
        // suspended is undefined behaviour.
        if (e->running || !(e->stopped || e->handle.done())) {
            return false;
        }
        // std::erase_if applies the predicate once per element, so each handle is destroyed once.
        e->handle.destroy();
        return true;
    });
}

void Scheduler::Stop(RoutineId id) {
    for (auto& e : _routines) {
        if (e->id == id) {
            // A routine that stops itself still runs on to its next suspension; the mark then
            // keeps it from being resumed.
            e->stopped = true;
        }
    }
    if (_resumeDepth == 0) {
        Collect();
    }
}

void Scheduler::StopRoutinesOf(const Component& owner) {
    for (auto& e : _routines) {
        if (e->owner == &owner) {
            e->stopped = true;
        }
    }
    if (_resumeDepth == 0) {
        Collect();
    }
}

void Scheduler::ResumeTimed() { Resume(Phase::Timed); }
void Scheduler::ResumeEndOfFrame() { Resume(Phase::EndOfFrame); }

std::size_t Scheduler::routineCount() const {
    return static_cast<std::size_t>(std::count_if(_routines.begin(), _routines.end(), [](const auto& e) {
        // Stopped or finished entries can linger until the pass ends, so they are left out by
        // state.
        return !e->stopped && !e->handle.done();
    }));
}

std::uint64_t Scheduler::Invoke(Component& owner, std::function<void()> fn, float delay, float interval) {
    const std::uint64_t id = ++_nextInvoke;
    // The due time is on the scaled game clock. An interval that is zero, negative or NaN is
    // stored as 0, meaning a single call.
    _invokes.push_back({id, &owner, std::move(fn), Time::time() + delay, interval > 0.0f ? interval : 0.0f});
    return id;
}

void Scheduler::CancelInvoke(std::uint64_t id) {
    for (auto& e : _invokes) {
        if (e.id == id) {
            // Marked, not erased, since this may be called from inside a delayed call while
            // RunDueInvokes is working through the list.
            e.cancelled = true;
        }
    }
}

void Scheduler::CancelInvokesOf(const Component& owner) {
    for (auto& e : _invokes) {
        if (e.owner == &owner) {
            e.cancelled = true;
        }
    }
}

bool Scheduler::HasInvokes(const Component& owner) const {
    return std::any_of(_invokes.begin(), _invokes.end(),
                       [&](const InvokeEntry& e) { return e.owner == &owner && !e.cancelled; });
}

void Scheduler::RunDueInvokes() {
    if (_invokes.empty()) {
        return;
    }
    const double now = Time::time();
    // Due calls run in due order (ties in the order they were made); calls made by them wait for a later pass.
    std::vector<std::pair<double, std::uint64_t>> due;
    for (const auto& e : _invokes) {
        if (!e.cancelled && e.due <= now) {
            due.emplace_back(e.due, e.id);
        }
    }
    std::sort(due.begin(), due.end());
    for (const auto& [when, id] : due) {
        // Looked up afresh by id: an earlier call in this pass may have cancelled this one, or
        // added entries and moved the whole vector.
        auto it = std::find_if(_invokes.begin(), _invokes.end(), [&](const InvokeEntry& e) { return e.id == id; });
        if (it == _invokes.end() || it->cancelled) {
            continue;
        }
        // Everything needed is copied out and the entry updated before the call, because fn may
        // add calls and leave the iterator dangling.
        std::function<void()> fn = it->fn;
        Component* owner = it->owner;
        if (it->interval > 0.0f) {
            // Counted from the old due time, not from now, so lateness does not add up. Due at 1.0
            // with interval 0.5 and now 2.2, it runs once and becomes due at 1.5, so the next pass
            // runs it again.
            it->due += it->interval;
        } else {
            it->cancelled = true;
        }
        try {
            fn();
        } catch (const std::exception& e) {
            Log::Error("Exception in a delayed call of " + owner->DisplayName() + ": " + e.what());
        } catch (...) {
            Log::Error("Exception in a delayed call of " + owner->DisplayName());
        }
    }
    std::erase_if(_invokes, [](const InvokeEntry& e) { return e.cancelled; });
}

} // namespace engine
