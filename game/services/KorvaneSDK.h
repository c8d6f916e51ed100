#pragma once

#include "game/services/KorvaneStatus.h"
#include "game/state/FastSingleton.h"

// The service family's start-up check. Before its first frame it asks the dependency check; when
// that finds everything available the status becomes Ready (analytics may send) and the remote
// configuration starts loading. Any other answer leaves the status Failed for the whole run.
class KorvaneSDK : public FastSingleton<KorvaneSDK> {
public:
    // Moves once from Init to Ready or Failed; tests put it back to Init.
    static inline KorvaneStatus korvaneStatus = KorvaneStatus::Init;

    static bool IsReady() { return korvaneStatus == KorvaneStatus::Ready; }

    void Start() override;
};
