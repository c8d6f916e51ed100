/*
 * Builds a services bundle whose HTTP, dependency, configuration, analytics and ad services are
 * fakes, keeping a typed reference to each so tests can drive them.
 */
#include "engine/services/fakes/FakeServices.h"

namespace engine {

namespace {
// Moving the unique_ptr leaves the object where it is, so the reference taken beforehand stays
// good for as long as the bundle keeps the service.
template <typename T, typename Base>
T& Keep(Services& bundle, void (Services::*set)(std::unique_ptr<Base>), std::unique_ptr<T> service) {
    T& kept = *service;
    (bundle.*set)(std::move(service));
    return kept;
}
} // namespace

// `services` is declared first in the class and so is constructed before the Keep calls that fill
// it.
FakeServices::FakeServices(Engine& engine, DeploymentSettings deployment, bool batchMode)
    : services(engine, std::move(deployment), batchMode),
      http(Keep(services, &Services::SetHttp, std::make_unique<FakeHttpClient>(engine.mainThread()))),
      dependencyCheck(
          Keep(services, &Services::SetDependencyCheck, std::make_unique<FakeDependencyCheck>(engine.mainThread()))),
      remoteConfig(
          Keep(services, &Services::SetRemoteConfig, std::make_unique<FakeRemoteConfigService>(engine.mainThread()))),
      analytics(Keep(services, &Services::SetAnalytics, std::make_unique<FakeAnalyticsService>())),
      ads(Keep(services, &Services::SetAds, std::make_unique<FakeAdNetwork>(engine.mainThread()))) {}

} // namespace engine
