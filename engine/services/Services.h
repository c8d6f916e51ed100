#pragma once

#include <memory>

#include "engine/services/AdNetwork.h"
#include "engine/services/AnalyticsService.h"
#include "engine/services/DependencyCheck.h"
#include "engine/services/DeploymentSettings.h"
#include "engine/services/HttpClient.h"
#include "engine/services/RealTimeTimer.h"
#include "engine/services/RemoteConfigService.h"

namespace engine {

class Engine;

// The outside services of a run, made by the app before the first scene and kept across scene
// loads; the game reaches them through Current(). Tests install fakes the same way. One at a time;
// it must go before its engine.
class Services {
public:
    // Installs itself as the current bundle. `batchMode` is the app's batch mode (not the same as a
    // headless run: headless runs use the services as a player's run does).
    Services(Engine& engine, DeploymentSettings deployment, bool batchMode = false);
    ~Services();
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;

    // Null while none is installed.
    static Services* Current();

    // Each service is installed once, before the game uses it; reading a missing one is a bug (asserted).
    void SetHttp(std::unique_ptr<HttpClient> http);
    void SetDependencyCheck(std::unique_ptr<DependencyCheck> check);
    void SetRemoteConfig(std::unique_ptr<RemoteConfigService> remoteConfig);
    void SetAnalytics(std::unique_ptr<AnalyticsService> analytics);
    void SetAds(std::unique_ptr<AdNetwork> ads);

    HttpClient& http();
    DependencyCheck& dependencyCheck();
    RemoteConfigService& remoteConfig();
    AnalyticsService& analytics();
    AdNetwork& ads();
    // Whether an ad network is installed (a bundle without one runs with no ads).
    bool hasAds() const { return _ads != nullptr; }

    const DeploymentSettings& deployment() const { return _deployment; }
    bool batchMode() const { return _batchMode; }
    // Delays of the stand-ins, on the engine's real clock.
    RealTimeTimer& timer() { return _timer; }
    Engine& engine() { return _engine; }

private:
    Engine& _engine;
    DeploymentSettings _deployment;
    bool _batchMode;
    // Declared first, so every service that schedules on it or fetches through it goes before it.
    RealTimeTimer _timer;
    std::unique_ptr<HttpClient> _http;
    std::unique_ptr<DependencyCheck> _dependencyCheck;
    std::unique_ptr<RemoteConfigService> _remoteConfig;
    std::unique_ptr<AnalyticsService> _analytics;
    std::unique_ptr<AdNetwork> _ads;
};

} // namespace engine
