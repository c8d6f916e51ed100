#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

// An analytics parameter: a name with an integer, double or text value.
struct AnalyticsParam {
    using Value = std::variant<std::int64_t, double, std::string>;

    std::string name;
    Value value;

    bool operator==(const AnalyticsParam&) const = default;
};

using AnalyticsParams = std::vector<AnalyticsParam>;

// Sends analytics events. Names go out unchanged (blanks and trailing underscores included).
class AnalyticsService {
public:
    virtual ~AnalyticsService() = default;

    // Parameters in the given order. Never fails towards the caller; a service that cannot send logs it.
    virtual void LogEvent(std::string_view name, const AnalyticsParams& params) = 0;
};

} // namespace engine
