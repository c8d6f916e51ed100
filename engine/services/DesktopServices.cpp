/*
 * Builds the desktop's service bundle: creates it first, installs each service through a setter,
 * and hands ownership to the caller. Several services are constructed from the bundle's own timer,
 * HTTP client and settings, so the HTTP client must be set before the remote configuration is
 * made.
 */
#include "engine/services/DesktopServices.h"

#include "engine/core/Engine.h"
#include "engine/services/AnalyticsStandIn.h"
#include "engine/services/CurlHttpClient.h"
#include "engine/services/DependencyCheckStandIn.h"
#include "engine/services/SimulatedAdNetwork.h"

namespace engine {

std::unique_ptr<Services> DesktopServices::Create(Engine& engine, DeploymentSettings deployment,
                                                  const Options& options) {
    // `deployment` is moved from here on; later lines read it through services->deployment().
    auto services = std::make_unique<Services>(engine, std::move(deployment), options.batchMode);
    services->SetHttp(std::make_unique<CurlHttpClient>(engine.mainThread()));
    services->SetDependencyCheck(
        std::make_unique<DependencyCheckStandIn>(services->timer(), services->deployment().dependencyCheck));
    services->SetRemoteConfig(std::make_unique<RemoteConfigStandIn>(
        services->http(), services->timer(), services->deployment().remoteConfig, options.clock));
    services->SetAnalytics(std::make_unique<AnalyticsStandIn>(options.dataDir / "analytics.jsonl"));

    const DeploymentSettings& d = services->deployment();
    SimulatedAdNetwork::Options ads;
    ads.ads = d.ads;
    ads.seed = options.adSeed;
    ads.auto_close = options.autoCloseAds;
    // The tiers follow the units when the deployment names three different ones; else the network
    // counts the game's attempts.
    const auto tiers = d.adUnits.AppOpenTiers();
    // An empty later tier comes back as appOpen, so units "a", "" and "c" give a, a, c and fail
    // this test. An empty first unit fails it as well.
    if (!tiers[0].empty() && tiers[0] != tiers[1] && tiers[0] != tiers[2] && tiers[1] != tiers[2]) {
        ads.appOpenUnits = {tiers.begin(), tiers.end()};
    }
    services->SetAds(std::make_unique<SimulatedAdNetwork>(engine, services->timer(), std::move(ads)));
    return services;
}

} // namespace engine
