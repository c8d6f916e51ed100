#pragma once

#include "game/state/FastSingleton.h"
#include "game/state/TimeFreeze.h"

// Every intervalToShowInGame seconds of play (scaled time, so a frozen round does not count) it
// freezes the round and shows an interstitial; the round goes on when the ad is done, whatever
// became of it. While the player is dead it waits for the revival.
class CheckShowInterstitialInGame : public FastSingleton<CheckShowInterstitialInGame> {
public:
    static constexpr const char* PLACEMENT = "InGame";

    // Seconds of play between in-round interstitials (the remote value, default 40).
    float intervalToShowInGame = 40.0f;
    // Seconds of play counted; the ad manager sets it back to 0 when a rewarded ad starts.
    float counter = 0.0f;
    bool isShowing = false;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // The interstitial is over: counting starts again from 0 and the round's own freeze goes.
    void OnDoneShowAds();
    void ResetCounter() { counter = 0.0f; }

    bool frozen() const { return _freeze.held(); }

private:
    TimeFreeze _freeze;
};
