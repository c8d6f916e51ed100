#pragma once

#include "engine/services/Services.h"
#include "engine/services/fakes/FakeAdNetwork.h"
#include "engine/services/fakes/FakeAnalyticsService.h"
#include "engine/services/fakes/FakeDependencyCheck.h"
#include "engine/services/fakes/FakeHttpClient.h"
#include "engine/services/fakes/FakeRemoteConfigService.h"

namespace engine {

// A services bundle of recording fakes, installed as the current one while it lives.
class FakeServices {
public:
    explicit FakeServices(Engine& engine, DeploymentSettings deployment = {}, bool batchMode = false);

    Services services;
    FakeHttpClient& http;
    FakeDependencyCheck& dependencyCheck;
    FakeRemoteConfigService& remoteConfig;
    FakeAnalyticsService& analytics;
    FakeAdNetwork& ads;
};

} // namespace engine
