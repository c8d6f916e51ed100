#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "engine/services/DeploymentSettings.h"
#include "engine/services/HttpClient.h"
#include "engine/services/RealTimeTimer.h"
#include "engine/services/RemoteConfigService.h"

namespace engine {

// The desktop's remote configuration. A fetch waits the simulation's delay in real seconds, then
// ends as its outcome says; a successful one reads the document (a JSON object of key to value)
// through the HTTP client. Document values keep their JSON kind: strings are text, whole numbers
// 64-bit integers (beyond that range, doubles), other numbers doubles, true/false booleans; nested
// objects and arrays are text holding their JSON; a null leaves the key undefined. A document
// that cannot be read, or is not a JSON object, fails the fetch with reason error.
// With the outcome "pending" the fetch completes but the last fetch stays pending; with "throws"
// it completes and every later read of the service fails; with "never" it never completes.
class RemoteConfigStandIn : public RemoteConfigService {
public:
    using Clock = std::function<std::int64_t()>; // milliseconds since 1970-01-01 UTC

    // `http` and `timer` must outlive the stand-in. Without a clock, the system's.
    RemoteConfigStandIn(HttpClient& http, RealTimeTimer& timer, DeploymentSettings::RemoteConfigSimulation simulation,
                        Clock clock = nullptr);
    ~RemoteConfigStandIn() override;

    RemoteConfigSettings settings() const override { return _settings; }
    void SetSettings(RemoteConfigSettings settings, std::function<void()> done) override;
    void SetDefaults(RemoteValueList defaults, std::function<void(bool)> done) override;
    void Fetch(std::int64_t cacheExpirationMs, std::function<void(FetchOutcome)> done) override;
    void Activate(std::function<void(bool)> done) override;
    ServiceResult<FetchInfo> LastFetchInfo() const override;
    ServiceResult<std::string> GetString(std::string_view key) const override;
    ServiceResult<double> GetDouble(std::string_view key) const override;
    ServiceResult<std::int64_t> GetInt64(std::string_view key) const override;
    ServiceResult<bool> GetBool(std::string_view key) const override;

    // The values of a document's text; an error for text that is not a JSON object.
    static ServiceResult<RemoteValueList> ParseDocument(const std::string& text);

    // The largest document a fetch takes.
    static constexpr std::size_t MAX_DOCUMENT_BYTES = 1024 * 1024;

private:
    void EndFetch(std::function<void(FetchOutcome)> done);
    void ReadDocument(std::function<void(FetchOutcome)> done);
    void Fail(FetchFailureReason reason, std::function<void(FetchOutcome)> done);
    std::optional<RemoteValue> Find(std::string_view key) const;
    template <typename T>
    ServiceResult<T> Read(std::string_view key, ServiceResult<T> (*convert)(const RemoteValue&), T empty) const;

    HttpClient& _http;
    RealTimeTimer& _timer;
    DeploymentSettings::RemoteConfigSimulation _simulation;
    Clock _clock;
    RemoteConfigSettings _settings;
    RemoteValueList _defaults;
    std::optional<RemoteValueList> _fetched; // waiting for Activate
    RemoteValueList _live;
    FetchInfo _info;
    bool _broken = false; // the "throws" outcome happened
    std::vector<RealTimeTimer::Id> _scheduled;
    // HTTP completions can arrive after the stand-in is gone; they test this first.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

} // namespace engine
