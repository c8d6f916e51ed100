/*
 * Builds the long-lived service objects at scene set-up, each only when none is found, so repeated
 * calls from later scenes add no duplicates. The batch opened at the top holds back the wake-ups
 * until the function ends, which lets the fields be filled in after a component is added.
 */
#include "game/services/ServiceObjects.h"

#include "engine/core/Engine.h"
#include "engine/services/Services.h"
#include "engine/store/SettingsStore.h"
#include "game/services/CoreAnalytic.h"
#include "game/services/KorvaneSDK.h"
#include "game/services/RemoteConfigSDK.h"

using Quessa::Drovik::SDKs::Analytic::CoreAnalytic;
using Quessa::Drovik::SDKs::RemoteCfg::RemoteConfigSDK;

void CreateServiceObjects() {
    engine::Services* services = engine::Services::Current();
    if (!services) {
        return;
    }
    engine::ObjectBatch batch; // fields are set before the wake-ups
    if (!RemoteConfigSDK::instance()) {
        auto& remote = engine::CreateObject("RemoteConfigSDK").AddComponent<RemoteConfigSDK>();
        remote.isDontDestroy = true;
        // Deployment values are copied only when the component is created here; an existing
        // instance keeps what it has.
        const engine::DeploymentSettings& deployment = services->deployment();
        remote.cloudstorageRemoteConfigURL = deployment.cloudStorageRemoteConfigUrl;
        remote.remoteConfigData.term_of_service = deployment.termsOfServiceUrl;
        remote.remoteConfigData.privacy_policy = deployment.privacyPolicyUrl;
        const auto& store = engine::SettingsStore::Shared().file();
        // A store without a file has no parent folder to offer, so the export folder stays empty.
        remote.exportFolder = store.empty() ? std::filesystem::path() : store.parent_path();
    }
    if (!CoreAnalytic::instance()) {
        engine::CreateObject("CoreAnalytic").AddComponent<CoreAnalytic>().isDontDestroy = true;
    }
    if (!engine::FindObjectOfType<KorvaneSDK>()) {
        engine::CreateObject("KorvaneSDK").AddComponent<KorvaneSDK>().isDontDestroy = true;
    }
}
