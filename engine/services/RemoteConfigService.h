#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/services/RemoteValue.h"
#include "engine/services/ServiceResult.h"

namespace engine {

struct RemoteConfigSettings {
    // How long a fetch may take before it fails; milliseconds.
    std::int64_t fetchTimeoutMs = 60'000;
    // A fetch sooner than this after the last successful one is answered from the cache.
    std::int64_t minimumFetchIntervalMs = 12 * 3600 * 1000;
};

// How a fetch call ended.
enum class FetchOutcome { Succeeded, Failed, Cancelled };

enum class LastFetchStatus { Success, Failure, Pending };
enum class FetchFailureReason { Invalid, Throttled, Error };

// "Success", "Failure", "Pending" / "Invalid", "Throttled", "Error".
std::string_view LastFetchStatusName(LastFetchStatus status);
std::string_view FetchFailureReasonName(FetchFailureReason reason);

struct FetchInfo {
    LastFetchStatus status = LastFetchStatus::Pending;
    // Meaningful when status is Failure.
    FetchFailureReason reason = FetchFailureReason::Error;
    // Milliseconds since 1970-01-01 UTC; 0 when no fetch has succeeded yet.
    std::int64_t fetchTimeMs = 0;
    // When a throttled service takes fetches again; milliseconds since 1970-01-01 UTC, 0 when not throttled.
    std::int64_t throttledEndTimeMs = 0;
};

// "2024-05-01 12:30:05Z" for milliseconds since 1970-01-01 UTC.
std::string FormatUtcTime(std::int64_t millisecondsSinceEpoch);

// A remote-configuration service: in-app defaults, fetched values that take effect when activated,
// and typed readings of a key. Every completion runs exactly once, on the main thread, never
// inside the call that started it. Failures come back as results; nothing here throws.
class RemoteConfigService {
public:
    virtual ~RemoteConfigService() = default;

    virtual RemoteConfigSettings settings() const = 0;
    // The new settings hold from the call on; `done` says they are applied.
    virtual void SetSettings(RemoteConfigSettings settings, std::function<void()> done) = 0;

    // Replaces the in-app defaults: the value of a key that no fetched value defines.
    // `done(false)` when the service refused them (the old defaults stay).
    virtual void SetDefaults(RemoteValueList defaults, std::function<void(bool)> done) = 0;

    // Asks the server for values newer than `cacheExpirationMs` (0: always ask). The fetched
    // values wait until Activate. The outcome says how the call ended; LastFetchInfo says why.
    virtual void Fetch(std::int64_t cacheExpirationMs, std::function<void(FetchOutcome)> done) = 0;

    // Makes the last fetched values the live ones; `done(true)` when that changed anything.
    virtual void Activate(std::function<void(bool)> done) = 0;

    // The last fetch's status; fails when the service cannot be read.
    virtual ServiceResult<FetchInfo> LastFetchInfo() const = 0;

    // A key's live value: the activated fetched value, else the default, else the kind's empty
    // value ("", 0, false). Fails for a value that does not read as the kind (see RemoteValue.h)
    // and when the service cannot be read.
    virtual ServiceResult<std::string> GetString(std::string_view key) const = 0;
    virtual ServiceResult<double> GetDouble(std::string_view key) const = 0;
    virtual ServiceResult<std::int64_t> GetInt64(std::string_view key) const = 0;
    virtual ServiceResult<bool> GetBool(std::string_view key) const = 0;
};

} // namespace engine
