/*
 * Owns a run's services and ties their shared timer to the engine's frames. The constructor
 * publishes the bundle through current and registers the timer; the destructor undoes both after
 * destroying the services. Setters take ownership, and accessors lend references that last until
 * the service is replaced or the bundle goes.
 */
#include "engine/services/Services.h"

#include <cassert>

#include "engine/core/Engine.h"

namespace engine {

namespace {
Services* current = nullptr;
}

Services::Services(Engine& engine, DeploymentSettings deployment, bool batchMode)
    : _engine(engine), _deployment(std::move(deployment)), _batchMode(batchMode) {
    assert(!current && "Services: only one bundle at a time");
    current = this;
    _engine.AddSystem(_timer);
}

Services::~Services() {
    // The services go first (they may cancel timed calls), then the timer leaves the frame.
    _ads.reset();
    _analytics.reset();
    _remoteConfig.reset();
    _dependencyCheck.reset();
    _http.reset();
    // Needs a live engine, and must happen while _timer still exists, because the engine was given
    // that very object.
    _engine.RemoveSystem(_timer);
    current = nullptr;
}

Services* Services::Current() {
    return current;
}

// Replacing a client destroys the earlier one, so no service may still hold a reference to it, as
// RemoteConfigStandIn does.
void Services::SetHttp(std::unique_ptr<HttpClient> http) {
    _http = std::move(http);
}
void Services::SetDependencyCheck(std::unique_ptr<DependencyCheck> check) {
    _dependencyCheck = std::move(check);
}
void Services::SetRemoteConfig(std::unique_ptr<RemoteConfigService> remoteConfig) {
    _remoteConfig = std::move(remoteConfig);
}
void Services::SetAnalytics(std::unique_ptr<AnalyticsService> analytics) {
    _analytics = std::move(analytics);
}
void Services::SetAds(std::unique_ptr<AdNetwork> ads) {
    _ads = std::move(ads);
}

// The assert disappears under NDEBUG, so installing the client first is the caller's duty.
HttpClient& Services::http() {
    assert(_http && "Services: no HTTP client installed");
    return *_http;
}
DependencyCheck& Services::dependencyCheck() {
    assert(_dependencyCheck && "Services: no dependency check installed");
    return *_dependencyCheck;
}
RemoteConfigService& Services::remoteConfig() {
    assert(_remoteConfig && "Services: no remote-configuration service installed");
    return *_remoteConfig;
}
AnalyticsService& Services::analytics() {
    assert(_analytics && "Services: no analytics service installed");
    return *_analytics;
}
// Unlike the other services this one may be absent, so ask hasAds() first.
AdNetwork& Services::ads() {
    assert(_ads && "Services: no ad network installed");
    return *_ads;
}

} // namespace engine
