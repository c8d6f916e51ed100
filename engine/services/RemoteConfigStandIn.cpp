/*
 * Simulates a remote-configuration service on the engine's timer; the simulation settings decide
 * how a fetch ends. Values pass through separate lists: a successful read fills _fetched, Activate
 * moves that into _live, and readings search _live and then _defaults. Fetch waits on the timer,
 * after which EndFetch finishes the call itself or hands it to Fail or ReadDocument, while _info
 * keeps the status for LastFetchInfo. State is updated before a completion runs, so the completion
 * can read the result at once.
 */
#include "engine/services/RemoteConfigStandIn.h"

#include <chrono>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace engine {

namespace {

constexpr const char* BROKEN = "the remote configuration service failed while read (simulated)";

std::int64_t SystemNow() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

} // namespace

// An empty clock is replaced by SystemNow here, so the other methods call _clock without testing
// it.
RemoteConfigStandIn::RemoteConfigStandIn(HttpClient& http, RealTimeTimer& timer,
                                         DeploymentSettings::RemoteConfigSimulation simulation, Clock clock)
    : _http(http), _timer(timer), _simulation(std::move(simulation)), _clock(clock ? std::move(clock) : SystemNow) {}

// The scheduled closures hold a bare this, so those still waiting must leave the timer before the
// members go. Cancelling an id that has already run removes nothing.
RemoteConfigStandIn::~RemoteConfigStandIn() {
    *_alive = false;
    for (RealTimeTimer::Id id : _scheduled) {
        _timer.Cancel(id);
    }
}

void RemoteConfigStandIn::SetSettings(RemoteConfigSettings settings, std::function<void()> done) {
    _settings = settings;
    // A zero delay puts the completion in a later frame, which keeps the promise that it never
    // runs inside this call.
    _scheduled.push_back(_timer.After(0.0, std::move(done)));
}

void RemoteConfigStandIn::SetDefaults(RemoteValueList defaults, std::function<void(bool)> done) {
    // The new defaults are readable from here on; only the completion waits for the timer.
    _defaults = std::move(defaults);
    _scheduled.push_back(_timer.After(0.0, [done = std::move(done)] { done(true); }));
}

void RemoteConfigStandIn::Fetch(std::int64_t cacheExpirationMs, std::function<void(FetchOutcome)> done) {
    // Only the status is reset. The time of the last success must stay, because the cache test
    // below uses it.
    _info.status = LastFetchStatus::Pending;
    if (_simulation.outcome == RemoteConfigOutcome::Never) {
        // The completion is dropped without being scheduled, and the status stays pending.
        return; // a service that hangs: the caller's own time-out must act
    }
    // A recent enough success is answered from the cache, without asking the server.
    const bool cached = _simulation.outcome == RemoteConfigOutcome::Success && _info.fetchTimeMs > 0 &&
                        cacheExpirationMs > 0 && _clock() - _info.fetchTimeMs < cacheExpirationMs;
    // With a success 10 s old, an expiration of 60000 ms gives 10000 < 60000 and a cached answer
    // without the delay; 5000 ms gives a new read. The choice is made now, not when the timer
    // fires.
    const double delay = cached ? 0.0 : _simulation.delaySeconds;
    _scheduled.push_back(_timer.After(delay, [this, cached, done = std::move(done)]() mutable {
        if (cached) {
            // _fetched is left alone: values still waiting stay there, and values already
            // activated are not offered again.
            _info.status = LastFetchStatus::Success;
            done(FetchOutcome::Succeeded);
            return;
        }
        EndFetch(std::move(done));
    }));
}

// Runs from the timer once the delay is over. Each branch passes the completion on or calls it,
// except Never, which Fetch has already returned for.
void RemoteConfigStandIn::EndFetch(std::function<void(FetchOutcome)> done) {
    switch (_simulation.outcome) {
    case RemoteConfigOutcome::Success:
        ReadDocument(std::move(done));
        return;
    case RemoteConfigOutcome::Invalid:
        Fail(FetchFailureReason::Invalid, std::move(done));
        return;
    case RemoteConfigOutcome::Throttled:
        Fail(FetchFailureReason::Throttled, std::move(done));
        return;
    case RemoteConfigOutcome::Error:
        Fail(FetchFailureReason::Error, std::move(done));
        return;
    case RemoteConfigOutcome::Pending:
        // The status keeps the Pending that Fetch set, although the call itself succeeds.
        done(FetchOutcome::Succeeded);
        return;
    case RemoteConfigOutcome::Throws:
        // Nothing in this class clears the flag, so LastFetchInfo and the typed getters fail from
        // now on. It is set first so that the completion already sees the failure.
        _broken = true;
        done(FetchOutcome::Succeeded);
        return;
    case RemoteConfigOutcome::Never:
        return;
    }
}

// Leaves _fetched and fetchTimeMs as they were, so a failed fetch loses neither waiting values nor
// the time of the last success.
void RemoteConfigStandIn::Fail(FetchFailureReason reason, std::function<void(FetchOutcome)> done) {
    _info.status = LastFetchStatus::Failure;
    _info.reason = reason;
    // A throttle of 1.5 s ends 1500 ms after the clock's present time; other reasons clear the end
    // time.
    _info.throttledEndTimeMs = reason == FetchFailureReason::Throttled
                                   ? _clock() + static_cast<std::int64_t>(_simulation.throttleSeconds * 1000.0)
                                   : 0;
    done(FetchOutcome::Failed);
}

void RemoteConfigStandIn::ReadDocument(std::function<void(FetchOutcome)> done) {
    // With no document set, the fetch succeeds with an empty list and no HTTP request. The list
    // still counts as fetched, so the next Activate empties _live and readings fall back to the
    // defaults.
    if (_simulation.document.empty()) {
        _fetched = RemoteValueList{};
        _info.status = LastFetchStatus::Success;
        _info.fetchTimeMs = _clock();
        done(FetchOutcome::Succeeded);
        return;
    }
    HttpOptions options;
    options.connectTimeoutSeconds = 5.0;
    // 60000 ms becomes 60.0 s; a zero or negative setting also gives 60 s.
    options.totalTimeoutSeconds =
        _settings.fetchTimeoutMs > 0 ? static_cast<double>(_settings.fetchTimeoutMs) / 1000.0 : 60.0;
    options.maxBodyBytes = MAX_DOCUMENT_BYTES;
    std::weak_ptr<bool> alive = _alive;
    _http.Get(_simulation.document, options, [this, alive, done = std::move(done)](HttpResult result) {
        if (alive.expired()) {
            return;
        }
        if (!result.ok()) {
            Log::Warning("remote configuration: cannot read " + _simulation.document + ": " + result.error);
            Fail(FetchFailureReason::Error, done);
            return;
        }
        auto values = ParseDocument(result.body);
        if (!values) {
            Log::Warning("remote configuration: " + _simulation.document + ": " + values.error());
            Fail(FetchFailureReason::Error, done);
            return;
        }
        _fetched = values.value();
        _info.status = LastFetchStatus::Success;
        _info.fetchTimeMs = _clock();
        _info.throttledEndTimeMs = 0;
        done(FetchOutcome::Succeeded);
    });
}

void RemoteConfigStandIn::Activate(std::function<void(bool)> done) {
    _scheduled.push_back(_timer.After(0.0, [this, done = std::move(done)] {
        // True means a fetched list was waiting, even one equal to the live values. A second
        // Activate without a fetch in between gives false.
        const bool changed = _fetched.has_value();
        if (changed) {
            // The whole list is replaced, not merged: a key absent from the new document falls
            // back to its default.
            _live = std::move(*_fetched);
            _fetched.reset();
        }
        done(changed);
    }));
}

ServiceResult<FetchInfo> RemoteConfigStandIn::LastFetchInfo() const {
    if (_broken) {
        return ServiceResult<FetchInfo>::Fail(BROKEN);
    }
    return ServiceResult<FetchInfo>::Ok(_info);
}

ServiceResult<RemoteValueList> RemoteConfigStandIn::ParseDocument(const std::string& text) {
    // Ordered, so the values keep the document's order.
    const nlohmann::ordered_json document = nlohmann::ordered_json::parse(text, nullptr, false);
    // The parser was told not to throw, so malformed text shows up here as a discarded value.
    if (document.is_discarded()) {
        return ServiceResult<RemoteValueList>::Fail("the document is not valid JSON");
    }
    if (!document.is_object()) {
        return ServiceResult<RemoteValueList>::Fail("the document is not a JSON object");
    }
    RemoteValueList values;
    for (const auto& [key, value] : document.items()) {
        switch (value.type()) {
        case nlohmann::ordered_json::value_t::string:
            values.emplace_back(key, value.get<std::string>());
            break;
        case nlohmann::ordered_json::value_t::boolean:
            values.emplace_back(key, value.get<bool>());
            break;
        case nlohmann::ordered_json::value_t::number_integer:
            values.emplace_back(key, value.get<std::int64_t>());
            break;
        // The parser gives non-negative whole numbers this type, so 42 arrives here and -5 in the
        // case above. Up to 9223372036854775807 the value stays an integer; 9223372036854775808
        // becomes a double.
        case nlohmann::ordered_json::value_t::number_unsigned: {
            const auto u = value.get<std::uint64_t>();
            if (u <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
                values.emplace_back(key, static_cast<std::int64_t>(u));
            } else {
                values.emplace_back(key, static_cast<double>(u));
            }
            break;
        }
        case nlohmann::ordered_json::value_t::number_float:
            values.emplace_back(key, value.get<double>());
            break;
        // Adding no entry lets Find go on to the default for this key.
        case nlohmann::ordered_json::value_t::null:
            break;
        default:
            // Compact output, so [1, 2] is stored as the text [1,2]. The replace handler
            // substitutes invalid UTF-8 instead of throwing.
            values.emplace_back(key, value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
            break;
        }
    }
    return ServiceResult<RemoteValueList>::Ok(std::move(values));
}

// Searches the live values first, so they hide defaults of the same key. Within one list the first
// entry with the key wins.
std::optional<RemoteValue> RemoteConfigStandIn::Find(std::string_view key) const {
    for (const RemoteValueList* list : {&_live, &_defaults}) {
        for (const auto& [k, v] : *list) {
            if (k == key) {
                return v;
            }
        }
    }
    return std::nullopt;
}

// A value that is found but does not convert is returned as a failure; the default is not tried.
// With a live "abc" and a default of 5, GetInt64 fails. The empty value is used only when neither
// list has the key.
template <typename T>
ServiceResult<T> RemoteConfigStandIn::Read(std::string_view key, ServiceResult<T> (*convert)(const RemoteValue&),
                                           T empty) const {
    if (_broken) {
        return ServiceResult<T>::Fail(BROKEN);
    }
    if (auto value = Find(key)) {
        return convert(*value);
    }
    return ServiceResult<T>::Ok(std::move(empty));
}

ServiceResult<std::string> RemoteConfigStandIn::GetString(std::string_view key) const {
    return Read<std::string>(key, &RemoteValueAsText, std::string());
}
ServiceResult<double> RemoteConfigStandIn::GetDouble(std::string_view key) const {
    return Read<double>(key, &RemoteValueAsDouble, 0.0);
}
ServiceResult<std::int64_t> RemoteConfigStandIn::GetInt64(std::string_view key) const {
    return Read<std::int64_t>(key, &RemoteValueAsInt64, 0);
}
ServiceResult<bool> RemoteConfigStandIn::GetBool(std::string_view key) const {
    return Read<bool>(key, &RemoteValueAsBool, false);
}

} // namespace engine
