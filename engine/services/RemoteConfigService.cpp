/*
 * Turns fetch statuses, failure reasons and timestamps into text. The functions keep no state and
 * do not depend on each other.
 */
#include "engine/services/RemoteConfigService.h"

#include <chrono>
#include <cstdio>

namespace engine {

std::string_view LastFetchStatusName(LastFetchStatus status) {
    switch (status) {
    case LastFetchStatus::Success:
        return "Success";
    case LastFetchStatus::Failure:
        return "Failure";
    case LastFetchStatus::Pending:
        return "Pending";
    }
    // Reached only by a value outside the enumerators, which then reads as pending.
    return "Pending";
}

std::string_view FetchFailureReasonName(FetchFailureReason reason) {
    switch (reason) {
    case FetchFailureReason::Invalid:
        return "Invalid";
    case FetchFailureReason::Throttled:
        return "Throttled";
    case FetchFailureReason::Error:
        return "Error";
    }
    return "Error";
}

std::string FormatUtcTime(std::int64_t millisecondsSinceEpoch) {
    using namespace std::chrono;
    // The cast drops the milliseconds, so 1714566605999 becomes 1714566605 s and prints as
    // 2024-05-01 12:30:05Z.
    const sys_seconds seconds{duration_cast<std::chrono::seconds>(milliseconds(millisecondsSinceEpoch))};
    // floor rounds toward the past, so the time of day stays non-negative before 1970 too: -1000
    // ms is day -1 at 23:59:59.
    const sys_days day = floor<days>(seconds);
    const year_month_day date{day};
    const hh_mm_ss clock{seconds - day};
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u %02lld:%02lld:%02lldZ", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<long long>(clock.hours().count()), static_cast<long long>(clock.minutes().count()),
                  static_cast<long long>(clock.seconds().count()));
    return text;
}

} // namespace engine
