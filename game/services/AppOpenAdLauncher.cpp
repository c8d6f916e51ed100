/*
 * Start initializes the ad network and its callback requests the first app-open ad; each later
 * return from a pause offers that ad for showing. An existing AdsManager with isNoAds set stops
 * both, while a missing AdsManager stops neither.
 */
#include "game/services/AppOpenAdLauncher.h"

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/services/Services.h"
#include "game/services/AdsManager.h"
#include "game/services/AppOpenAdManager.h"

namespace {

bool NoAds() {
    AdsManager* ads = AdsManager::instance.get();
    return ads && ads->isNoAds;
}

} // namespace

void AppOpenAdLauncher::Awake() {
    FastSingleton::Awake();
    if (instance.get() == this) {
        engine::DontDestroyOnLoad(sceneObject());
    }
}

void AppOpenAdLauncher::Start() {
    engine::Services* services = engine::Services::Current();
    if (NoAds() || !services || !services->hasAds()) {
        return;
    }
    // The callback may run after this object is gone, so it tests a Ref.
    engine::Ref<AppOpenAdLauncher> self(this);
    services->ads().Initialize([self] {
        if (self) {
            AppOpenAdManager::Instance().LoadAd();
        }
    });
}

void AppOpenAdLauncher::OnApplicationPause(bool paused) {
    if (paused || NoAds()) {
        return;
    }
    if (AppOpenAdManager::ConfigResumeApp && !AppOpenAdManager::ResumeFromAds) {
        engine::Log::Info("Open ads pause...");
        AppOpenAdManager::Instance().ShowAdIfAvailable();
    }
}
