#include "engine/services/RealTimeTimer.h"

#include <exception>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
// The virtual clock adds float frame times; a call due at 5 s must not wait a frame for rounding.
constexpr double CLOCK_SLACK = 1e-6;
} // namespace

RealTimeTimer::Id RealTimeTimer::After(double seconds, std::function<void()> fn) {
    const Id id = ++_nextId;
    _calls.push_back({id, Time::realtime() + (seconds > 0.0 ? seconds : 0.0), std::move(fn)});
    return id;
}

void RealTimeTimer::Cancel(Id id) {
    std::erase_if(_calls, [id](const Call& c) { return c.id == id; });
}

void RealTimeTimer::BeginFrame() {
    // The due calls are taken out before any runs, so calls asked for while they run wait for a
    // later frame, even with no delay.
    const double now = Time::realtime() + CLOCK_SLACK;
    std::vector<Call> due;
    std::erase_if(_calls, [&](Call& c) {
        if (c.due <= now) {
            due.push_back(std::move(c));
            return true;
        }
        return false;
    });
    for (Call& c : due) {
        try {
            c.fn();
        } catch (const std::exception& e) {
            Log::Error(std::string("Exception in a timed service call: ") + e.what());
        } catch (...) {
            Log::Error("Exception in a timed service call");
        }
    }
}

} // namespace engine
