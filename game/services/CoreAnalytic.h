#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/services/AnalyticsService.h"
#include "game/services/AnalyticParam.h"
#include "game/state/Singleton.h"

namespace Quessa::Drovik::SDKs::Analytic {

// The one entry point for analytics events. Events wait in a queue of at most 50 until the
// service family is ready, and every accepted event is then handed over, oldest first, with the
// next event logged. An event sent through the first-time form is remembered in the settings
// store under its own name once it is handed over; a first-time event already remembered, or
// already waiting, is not sent again.
//
// Batch mode and runs without outside services send nothing at all.
class CoreAnalytic : public Singleton<CoreAnalytic> {
public:
    static constexpr std::size_t MAX_QUEUE = 50;

    struct QueuedEvent {
        std::string name;
        engine::AnalyticsParams params;
        bool remember = false; // write the name into the settings store when handed over
    };

    // Accepted events not yet handed to the service, oldest first.
    static inline std::vector<QueuedEvent> queueData;

    static void LogEvent(std::string_view eventName, const AnalyticParams& param = {});
    // With checkOnlyFirstTime, an event whose name the settings store holds is cancelled with a
    // warning. Either way the name is stored once the event is handed to the service.
    static void LogEvent(bool checkOnlyFirstTime, std::string_view eventName, const AnalyticParams& param = {});
    static void FireString(std::string_view name, const AnalyticParams& data = {});

    // Empties the queue: app start and tests.
    static void ResetQueue() { queueData.clear(); }

    // The parameters as the service takes them, in order; entries with no name or value are skipped.
    static engine::AnalyticsParams Convert(const AnalyticParams& param);

private:
    static void Accept(std::string_view eventName, const AnalyticParams& param, bool remember);
    static void Flush();
    static void DebugTrace(std::string_view eventName, const AnalyticParams& param);
};

} // namespace Quessa::Drovik::SDKs::Analytic
