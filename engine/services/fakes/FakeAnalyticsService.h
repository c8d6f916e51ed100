/*
 * Keeps an owned copy of every logged event in a vector, so a test can read the events back whole
 * or as bare names and empty the list between steps.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/services/AnalyticsService.h"

namespace engine {

// Records every event it is handed, in order.
class FakeAnalyticsService : public AnalyticsService {
public:
    struct Event {
        std::string name;
        AnalyticsParams params;
    };

    void LogEvent(std::string_view name, const AnalyticsParams& params) override {
        _events.push_back({std::string(name), params});
    }

    // The reference is to the live list: later events and Clear show through it.
    const std::vector<Event>& events() const { return _events; }
    std::vector<std::string> names() const {
        std::vector<std::string> result;
        for (const Event& e : _events) {
            result.push_back(e.name);
        }
        return result;
    }
    void Clear() { _events.clear(); }

private:
    std::vector<Event> _events;
};

} // namespace engine
