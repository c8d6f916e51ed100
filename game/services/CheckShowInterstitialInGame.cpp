/*
 * Counts scaled play time, freezes the round once the interval is reached, and gives AdsManager a
 * completion that lifts the freeze and restarts the count.
 */
#include "game/services/CheckShowInterstitialInGame.h"

#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "game/services/AdsManager.h"
#include "game/services/RemoteConfigSDK.h"
#include "game/state/IPlayer.h"
#include "game/state/PlayerLookup.h"

using Quessa::Drovik::SDKs::RemoteCfg::RemoteConfigSDK;

void CheckShowInterstitialInGame::Start() {
    if (auto* remote = RemoteConfigSDK::instance()) {
        intervalToShowInGame = remote->remoteConfigData.intervalToShowInterAdsInGame;
    }
}

void CheckShowInterstitialInGame::Update() {
    if (isShowing) {
        return;
    }
    counter += engine::Time::deltaTime();
    if (counter < intervalToShowInGame) {
        return;
    }
    // The count is kept during death, so the ad comes right after the revival instead of after a
    // new interval.
    if (IPlayer* player = PlayerLookup::Get(); player && player->IsDie()) {
        return;
    }
    // Set before ShowInterstitial, which may run the completion at once; setting it afterwards
    // would leave isShowing true and stop the counting for good.
    isShowing = true;
    _freeze.Hold("ad");
    engine::Ref<CheckShowInterstitialInGame> self(this);
    auto done = [self] {
        // The ad layer outlives the level: a completion after the level is gone finds nothing.
        if (self) {
            self->OnDoneShowAds();
        }
    };
    if (AdsManager* ads = AdsManager::instance.get()) {
        ads->ShowInterstitial(done, PLACEMENT);
    } else {
        done();
    }
}

void CheckShowInterstitialInGame::OnDoneShowAds() {
    isShowing = false;
    counter = 0.0f;
    _freeze.Release();
}

void CheckShowInterstitialInGame::OnDestroy() {
    _freeze.Release();
    FastSingleton::OnDestroy();
}
