#include "engine/services/DesktopServices.h"

#include "engine/core/Engine.h"
#include "engine/services/AnalyticsStandIn.h"
#include "engine/services/CurlHttpClient.h"
#include "engine/services/DependencyCheckStandIn.h"

namespace engine {

std::unique_ptr<Services> DesktopServices::Create(Engine& engine, DeploymentSettings deployment,
                                                  const Options& options) {
    auto services = std::make_unique<Services>(engine, std::move(deployment), options.batchMode);
    services->SetHttp(std::make_unique<CurlHttpClient>(engine.mainThread()));
    services->SetDependencyCheck(
        std::make_unique<DependencyCheckStandIn>(services->timer(), services->deployment().dependencyCheck));
    services->SetRemoteConfig(std::make_unique<RemoteConfigStandIn>(
        services->http(), services->timer(), services->deployment().remoteConfig, options.clock));
    services->SetAnalytics(std::make_unique<AnalyticsStandIn>(options.dataDir / "analytics.jsonl"));
    return services;
}

} // namespace engine
