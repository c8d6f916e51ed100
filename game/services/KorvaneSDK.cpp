/*
 * Runs the start-up check of the outside services and publishes its result in the static
 * korvaneStatus, which CoreAnalytic reads through IsReady before it sends. The result arrives in a
 * callback, so the status stays Init until then.
 */
#include "game/services/KorvaneSDK.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/services/Services.h"
#include "game/services/RemoteConfigSDK.h"

using Quessa::Drovik::SDKs::RemoteCfg::RemoteConfigSDK;

void KorvaneSDK::Start() {
    engine::Log::Info("Start init korvane sdk");
    engine::Services* services = engine::Services::Current();
    // Without services the status stays Init rather than Failed.
    if (!services) {
        engine::Log::Warning("No outside services in this run: Korvane stays uninitialised");
        return;
    }
    engine::Ref<KorvaneSDK> self(this);
    services->dependencyCheck().CheckAndFix([self](engine::DependencyStatus status) {
        if (!self) {
            return;
        }
        const std::string name(engine::DependencyStatusName(status));
        engine::Log::Info("Status: " + name);
        if (status != engine::DependencyStatus::Available) {
            engine::Log::Error("Could not resolve all Korvane dependencies: " + name);
            korvaneStatus = KorvaneStatus::Failed;
            return;
        }
        // The success line is at error level so that it shows in a release build's filtered log.
        engine::Log::Error("Korvane Initialized!");
        // The status turns Ready before the remote configuration is started. Setting it does not
        // flush waiting analytics events; they leave with the next logged one.
        korvaneStatus = KorvaneStatus::Ready;
        if (RemoteConfigSDK* remote = RemoteConfigSDK::instance()) {
            remote->Init();
        }
    });
}
