#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/services/fakes/FakeServices.h"
#include "engine/store/SettingsStore.h"
#include "game/services/CoreAnalytic.h"
#include "game/services/KorvaneSDK.h"
#include "game/services/RemoteConfigSDK.h"
#include "game/services/ServiceObjects.h"
#include "tests/support/TestWorld.h"

// A steppable world with recording service fakes installed, a settings store (in memory unless a
// file is given), and the services' static state reset before and after.
class ServiceWorld {
public:
    explicit ServiceWorld(engine::DeploymentSettings deployment = {}, bool batchMode = false,
                          engine::SettingsStore* store = nullptr)
        : fakes(world.engine, std::move(deployment), batchMode) {
        Reset();
        engine::SettingsStore::SetShared(store ? store : &memoryStore);
    }
    ~ServiceWorld() {
        Reset();
        engine::SettingsStore::SetShared(nullptr);
    }
    ServiceWorld(const ServiceWorld&) = delete;
    ServiceWorld& operator=(const ServiceWorld&) = delete;

    // Makes the service objects; the next frame starts the dependency check.
    void CreateServices() { CreateServiceObjects(); }

    Quessa::Drovik::SDKs::RemoteCfg::RemoteConfigSDK& remote() {
        return *Quessa::Drovik::SDKs::RemoteCfg::RemoteConfigSDK::instance();
    }
    std::vector<std::string> sent() const { return fakes.analytics.names(); }

    static void Reset() {
        KorvaneSDK::korvaneStatus = KorvaneStatus::Init;
        Quessa::Drovik::SDKs::Analytic::CoreAnalytic::ResetQueue();
    }

    engine::SettingsStore memoryStore;
    TestWorld world;
    engine::FakeServices fakes; // after the world: services go before their engine
};
