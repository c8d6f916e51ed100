#pragma once

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/MainThreadQueue.h"
#include "engine/services/RemoteConfigService.h"

namespace engine {

// A recording remote-configuration service for tests. Every call is recorded by name ("Fetch",
// "GetDouble timeDoubleSpeed", ...). Asynchronous calls wait until the test completes them, or,
// with AutoComplete, are answered on the next frame. Values read like the real service's: live
// (activated) value, else default, else the kind's empty value, with RemoteValue.h's conversions.
class FakeRemoteConfigService : public RemoteConfigService {
public:
    explicit FakeRemoteConfigService(MainThreadQueue& queue) : _queue(queue) {}

    RemoteConfigSettings settings() const override;
    void SetSettings(RemoteConfigSettings settings, std::function<void()> done) override;
    void SetDefaults(RemoteValueList defaults, std::function<void(bool)> done) override;
    void Fetch(std::int64_t cacheExpirationMs, std::function<void(FetchOutcome)> done) override;
    void Activate(std::function<void(bool)> done) override;
    ServiceResult<FetchInfo> LastFetchInfo() const override;
    ServiceResult<std::string> GetString(std::string_view key) const override;
    ServiceResult<double> GetDouble(std::string_view key) const override;
    ServiceResult<std::int64_t> GetInt64(std::string_view key) const override;
    ServiceResult<bool> GetBool(std::string_view key) const override;

    // What was called, in order.
    const std::vector<std::string>& calls() const { return _calls; }
    // Calls whose name starts with `prefix`.
    int CountCalls(std::string_view prefix) const;
    // The defaults last handed over (in their order), and every cache expiration asked for.
    const RemoteValueList& defaults() const { return _defaults; }
    const std::vector<std::int64_t>& fetchCacheExpirations() const { return _cacheExpirations; }

    // The values the next activation makes live.
    void SetFetched(RemoteValueList values) { _fetched = std::move(values); }
    void SetInfo(FetchInfo info) { _info = info; }
    // Reading the last-fetch information fails with `message` (none: it reads again).
    void FailInfo(std::optional<std::string> message) { _infoFailure = std::move(message); }
    // Every reading of `key` fails with `message`.
    void FailRead(std::string key, std::string message) { _readFailures[std::move(key)] = std::move(message); }

    // Complete the oldest waiting call of the kind now; false when none waits.
    bool CompleteSetSettings();
    bool CompleteSetDefaults(bool taken = true);
    bool CompleteFetch(FetchOutcome outcome);
    // An accepted activation makes the fetched values live.
    bool CompleteActivate(bool activated = true);
    std::size_t pendingFetches() const { return _fetches.size(); }

    // Settings, defaults and activations complete by themselves on the next frame (activations
    // with true); fetches too when `fetchOutcome` is given.
    void AutoComplete(bool on, std::optional<FetchOutcome> fetchOutcome = std::nullopt) {
        _auto = on;
        _autoFetch = fetchOutcome;
    }

private:
    std::optional<RemoteValue> Find(std::string_view key) const;
    template <typename T>
    ServiceResult<T> Read(const char* kind, std::string_view key, ServiceResult<T> (*convert)(const RemoteValue&),
                          T empty) const;

    MainThreadQueue& _queue;
    mutable std::vector<std::string> _calls;
    RemoteConfigSettings _settings;
    RemoteValueList _defaults;
    RemoteValueList _fetched;
    RemoteValueList _live;
    std::vector<std::int64_t> _cacheExpirations;
    FetchInfo _info;
    std::optional<std::string> _infoFailure;
    std::map<std::string, std::string, std::less<>> _readFailures;
    std::deque<std::function<void()>> _settingsDone;
    std::deque<std::function<void(bool)>> _defaultsDone;
    std::deque<RemoteValueList> _defaultsWaiting;
    std::deque<std::function<void(FetchOutcome)>> _fetches;
    std::deque<std::function<void(bool)>> _activations;
    bool _auto = false;
    std::optional<FetchOutcome> _autoFetch;
};

} // namespace engine
