#pragma once

#include <string>

#include "engine/core/Engine.h"
#include "engine/services/fakes/FakeServices.h"
#include "game/services/AdObjects.h"
#include "game/services/AdsManager.h"
#include "game/services/AppOpenAdManager.h"
#include "game/services/CoreAnalytic.h"
#include "game/services/KorvaneSDK.h"
#include "support/TestWorld.h"

// A world with the ad layer over the recording ad network: the manager, the app-open launcher
// and the test panel, started and with the network initialised. Analytics are ready to send.
struct AdsWorld {
    static constexpr const char* SDK_KEY = "sdk-key-0123456789";
    static constexpr const char* INTERSTITIAL = "inter-unit-00ff";
    static constexpr const char* REWARDED = "reward-unit-11ee";
    static constexpr const char* BANNER = "banner-unit-22dd";
    static constexpr const char* MREC = "mrec-unit-33cc";
    static constexpr const char* APP_OPEN[3] = {"open-unit-tier-1", "open-unit-tier-2", "open-unit-tier-3"};

    static engine::DeploymentSettings Deployment(bool noAds = false) {
        engine::DeploymentSettings d;
        d.sdkKey = SDK_KEY;
        d.adUnits = {INTERSTITIAL, REWARDED, BANNER, MREC, APP_OPEN[0], APP_OPEN[1], APP_OPEN[2]};
        d.noAds = noAds;
        return d;
    }

    struct Options {
        bool noAds = false;
        bool initialize = true; // complete the network's initialisation
    };

    explicit AdsWorld(Options options) : fakes(world.engine, Deployment(options.noAds)), network(fakes.ads) {
        ResetStatics();
        KorvaneSDK::korvaneStatus = KorvaneStatus::Ready;
        ads = &CreateAdObjects(false);
        world.Frame();
        if (options.initialize) {
            network.CompleteInitialize();
        }
    }
    AdsWorld() : AdsWorld(Options{}) {}
    ~AdsWorld() {
        ResetStatics();
        KorvaneSDK::korvaneStatus = KorvaneStatus::Init;
    }

    static void ResetStatics() {
        AppOpenAdManager::Reset();
        AppOpenAdManager::ResumeFromAds = false;
        AppOpenAdManager::ConfigOpenApp = true;
        AppOpenAdManager::ConfigResumeApp = true;
        Quessa::Drovik::SDKs::Analytic::CoreAnalytic::ResetQueue();
    }

    // Loads an interstitial and a rewarded ad into the manager.
    void LoadFullScreen() {
        network.CompleteLoad(engine::AdFormat::Interstitial);
        network.CompleteLoad(engine::AdFormat::Rewarded);
    }

    TestWorld world;
    engine::FakeServices fakes;
    engine::FakeAdNetwork& network;
    AdsManager* ads = nullptr;
};
