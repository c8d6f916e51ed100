#pragma once

#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/services/AnalyticsService.h"

namespace engine {

// The desktop's analytics: each event is appended as one JSON line to a file and goes into the
// trace as "analytics". A line reads {"t": real-clock seconds since the app started, "name": ...,
// "params": [{"name": ..., "int" | "double" | "text": value}, ...]}.
class AnalyticsStandIn : public AnalyticsService {
public:
    // Creates the file's folder. A file that cannot be written is logged once; events still reach
    // the trace.
    explicit AnalyticsStandIn(const std::filesystem::path& file);
    ~AnalyticsStandIn() override;
    AnalyticsStandIn(const AnalyticsStandIn&) = delete;
    AnalyticsStandIn& operator=(const AnalyticsStandIn&) = delete;

    void LogEvent(std::string_view name, const AnalyticsParams& params) override;

    // The parameters as they are written: [{"name": "score", "int": 14}, ...].
    static nlohmann::json ParamsJson(const AnalyticsParams& params);

private:
    std::FILE* _file = nullptr;
};

} // namespace engine
