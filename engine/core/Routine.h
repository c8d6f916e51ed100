#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

class Component;

// A timed routine: a C++20 coroutine owned by a component and resumed by the engine.
//
//   Routine IEDie() {
//       co_await WaitSeconds{3.8f};
//       ShowPanel();
//   }
//   StartRoutine(IEDie());
//
// It runs up to its first wait as soon as it is started. It is stopped when its component is
// destroyed or its object deactivated. `co_await OtherRoutine()` waits for a nested routine.
class Routine {
public:
    enum class WaitKind { None, Seconds, Realtime, NextFrame, EndOfFrame, Until, Child };

    struct promise_type {
        WaitKind wait = WaitKind::None;
        double wakeAt = 0.0;   // on the scaled or real clock
        long suspendedFrame = 0;
        std::function<bool()> until;
        std::coroutine_handle<promise_type> child;
        std::exception_ptr error;
        bool started = false;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
        ~promise_type() {
            if (child) {
                child.destroy();
            }
        }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle handle) : _handle(handle) {}
    Routine(Routine&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Release();
            _handle = std::exchange(other._handle, {});
        }
        return *this;
    }
    ~Routine() { Release(); }

    // Hands the coroutine frame to its new owner (the scheduler or a parent routine).
    Handle Take() { return std::exchange(_handle, {}); }
    bool valid() const { return static_cast<bool>(_handle); }

    // co_await on a nested routine: the parent waits until the child has finished.
    bool await_ready() const noexcept { return !_handle || _handle.done(); }
    void await_suspend(Handle parent);
    void await_resume() const noexcept {}

private:
    void Release() {
        if (_handle) {
            _handle.destroy();
            _handle = {};
        }
    }
    Handle _handle;
};

// Identifies a started routine for StopRoutine; 0 is "none".
using RoutineId = std::uint64_t;

namespace detail {
long CurrentFrame();
double ScaledClock();
double RealClock();
} // namespace detail

// Scaled seconds: stands still at time scale 0.
struct WaitSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        auto& p = h.promise();
        p.wait = Routine::WaitKind::Seconds;
        p.wakeAt = detail::ScaledClock() + seconds;
        p.suspendedFrame = detail::CurrentFrame();
    }
    void await_resume() const noexcept {}
};

// Real seconds: goes on at time scale 0; stands still while the app is paused (Time::unpausedRealtime).
struct WaitRealtime {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        auto& p = h.promise();
        p.wait = Routine::WaitKind::Realtime;
        p.wakeAt = detail::RealClock() + seconds;
        p.suspendedFrame = detail::CurrentFrame();
    }
    void await_resume() const noexcept {}
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        h.promise().wait = Routine::WaitKind::NextFrame;
        h.promise().suspendedFrame = detail::CurrentFrame();
    }
    void await_resume() const noexcept {}
};

// After this frame's rendering (or the next frame's, when already past it).
struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        h.promise().wait = Routine::WaitKind::EndOfFrame;
        h.promise().suspendedFrame = detail::CurrentFrame();
    }
    void await_resume() const noexcept {}
};

// Checked once a frame, from the next frame on.
struct WaitUntil {
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) {
        auto& p = h.promise();
        p.wait = Routine::WaitKind::Until;
        p.until = std::move(predicate);
        p.suspendedFrame = detail::CurrentFrame();
    }
    void await_resume() const noexcept {}
};

} // namespace engine
