#pragma once

class AdsManager;

// Makes the ad layer unless it exists already: AdsManager with AppOpenAdLauncher on one root object
// kept across scene loads, its test panel under it (shown only when `showTestPanel`; wired either
// way), and the no-ads switch from the deployment settings. Every scene builder calls it.
AdsManager& CreateAdObjects(bool showTestPanel);

// The level's in-round interstitial counter.
void AddInterstitialInGame();
