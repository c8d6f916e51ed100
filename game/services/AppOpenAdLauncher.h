#pragma once

#include "game/state/FastSingleton.h"

// Starts the app-open ads and shows one on each return to the foreground that no other ad caused.
// Does nothing at all when the ad manager says no ads.
class AppOpenAdLauncher : public FastSingleton<AppOpenAdLauncher> {
public:
    void Awake() override;
    void Start() override;
    void OnApplicationPause(bool paused) override;
};
