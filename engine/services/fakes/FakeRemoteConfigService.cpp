/*
 * Plays a remote-configuration backend from memory, noting each service call in `_calls`. An
 * asynchronous call parks its callback in a queue of its own kind, and the matching Complete
 * method pops the oldest one, applies the effect and then runs it. With automatic completion on,
 * the call also posts that same Complete method to the main-thread queue. Values move from
 * `_fetched` to `_live` on activation, and the typed getters all go through Read.
 */
#include "engine/services/fakes/FakeRemoteConfigService.h"

namespace engine {

RemoteConfigSettings FakeRemoteConfigService::settings() const {
    _calls.push_back("settings");
    return _settings;
}

void FakeRemoteConfigService::SetSettings(RemoteConfigSettings settings, std::function<void()> done) {
    _calls.push_back("SetSettings");
    // Settings take effect at once; only the callback waits.
    _settings = settings;
    _settingsDone.push_back(std::move(done));
    if (_auto) {
        // The closure holds a bare `this`, so the service must still exist when the queue drains.
        // It completes the oldest waiting call, which may be one parked before automatic
        // completion was turned on.
        _queue.Post([this] { CompleteSetSettings(); });
    }
}

void FakeRemoteConfigService::SetDefaults(RemoteValueList defaults, std::function<void(bool)> done) {
    _calls.push_back("SetDefaults");
    // Pushed together with its callback: entry n of one deque belongs to entry n of the other.
    _defaultsWaiting.push_back(std::move(defaults));
    _defaultsDone.push_back(std::move(done));
    if (_auto) {
        _queue.Post([this] { CompleteSetDefaults(true); });
    }
}

void FakeRemoteConfigService::Fetch(std::int64_t cacheExpirationMs, std::function<void(FetchOutcome)> done) {
    _calls.push_back("Fetch");
    _cacheExpirations.push_back(cacheExpirationMs);
    _fetches.push_back(std::move(done));
    if (_autoFetch) {
        // The outcome is copied now, so a later AutoComplete does not change the answer to this
        // fetch.
        _queue.Post([this, outcome = *_autoFetch] { CompleteFetch(outcome); });
    }
}

void FakeRemoteConfigService::Activate(std::function<void(bool)> done) {
    _calls.push_back("Activate");
    _activations.push_back(std::move(done));
    if (_auto) {
        _queue.Post([this] { CompleteActivate(true); });
    }
}

ServiceResult<FetchInfo> FakeRemoteConfigService::LastFetchInfo() const {
    _calls.push_back("LastFetchInfo");
    if (_infoFailure) {
        return ServiceResult<FetchInfo>::Fail(*_infoFailure);
    }
    return ServiceResult<FetchInfo>::Ok(_info);
}

bool FakeRemoteConfigService::CompleteSetSettings() {
    if (_settingsDone.empty()) {
        return false;
    }
    auto done = std::move(_settingsDone.front());
    _settingsDone.pop_front();
    done();
    return true;
}

bool FakeRemoteConfigService::CompleteSetDefaults(bool taken) {
    if (_defaultsDone.empty()) {
        return false;
    }
    auto done = std::move(_defaultsDone.front());
    _defaultsDone.pop_front();
    if (taken) {
        _defaults = std::move(_defaultsWaiting.front());
    }
    // Dropped even when the defaults are refused, or the next callback would be paired with these
    // values.
    _defaultsWaiting.pop_front();
    done(taken);
    return true;
}

bool FakeRemoteConfigService::CompleteFetch(FetchOutcome outcome) {
    if (_fetches.empty()) {
        return false;
    }
    auto done = std::move(_fetches.front());
    _fetches.pop_front();
    done(outcome);
    return true;
}

bool FakeRemoteConfigService::CompleteActivate(bool activated) {
    if (_activations.empty()) {
        return false;
    }
    auto done = std::move(_activations.front());
    _activations.pop_front();
    if (activated) {
        // Replaces the live list whole: a key missing from the fetched values falls back to its
        // default. The fetched list is kept, so activating again gives the same values.
        _live = _fetched;
    }
    done(activated);
    return true;
}

// Matching is case-sensitive: "Set" counts "SetSettings" and "SetDefaults" but not "settings", and
// "GetInt64 a" counts one key's reads plus those of any key beginning with "a".
int FakeRemoteConfigService::CountCalls(std::string_view prefix) const {
    int n = 0;
    for (const std::string& call : _calls) {
        if (call.starts_with(prefix)) {
            ++n;
        }
    }
    return n;
}

std::optional<RemoteValue> FakeRemoteConfigService::Find(std::string_view key) const {
    // Live values are searched first, and within a list the first entry of a duplicated key wins.
    for (const RemoteValueList* list : {&_live, &_defaults}) {
        for (const auto& [k, v] : *list) {
            if (k == key) {
                return v;
            }
        }
    }
    return std::nullopt;
}

// Checks in order: a failure set for the key, then a live or default value run through `convert`,
// then `empty` as a success. A failure therefore hides even a key that has a value.
template <typename T>
ServiceResult<T> FakeRemoteConfigService::Read(const char* kind, std::string_view key,
                                               ServiceResult<T> (*convert)(const RemoteValue&), T empty) const {
    _calls.push_back(std::string(kind) + " " + std::string(key));
    if (auto failure = _readFailures.find(key); failure != _readFailures.end()) {
        return ServiceResult<T>::Fail(failure->second);
    }
    if (auto value = Find(key)) {
        return convert(*value);
    }
    return ServiceResult<T>::Ok(std::move(empty));
}

ServiceResult<std::string> FakeRemoteConfigService::GetString(std::string_view key) const {
    return Read<std::string>("GetString", key, &RemoteValueAsText, std::string());
}
ServiceResult<double> FakeRemoteConfigService::GetDouble(std::string_view key) const {
    return Read<double>("GetDouble", key, &RemoteValueAsDouble, 0.0);
}
ServiceResult<std::int64_t> FakeRemoteConfigService::GetInt64(std::string_view key) const {
    return Read<std::int64_t>("GetInt64", key, &RemoteValueAsInt64, 0);
}
ServiceResult<bool> FakeRemoteConfigService::GetBool(std::string_view key) const {
    return Read<bool>("GetBool", key, &RemoteValueAsBool, false);
}

} // namespace engine
