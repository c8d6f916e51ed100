#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/state/IntVariable.h"

namespace engine {
class Label;
}

// The HUD's runner counters, alive and dead (the player included), and the announcement, once a
// level, that the player is the last one standing, fading out over timeFadeOut seconds.
class AllyIndicatorUI : public engine::Component {
public:
    engine::Ref<engine::Label> txtAlive;
    engine::Ref<engine::Label> txtDead;
    engine::Ref<engine::Label> lastManStandTxt;
    // The manager's cells; when left null, the shared tuning's.
    IntVariable* aliveSO = nullptr;
    IntVariable* dieSO = nullptr;
    bool hasShowLastManStand = false;
    float timeFadeOut = 4.0f;

    // Hides the announcement first, then shows the counters: with no allies the announcement is
    // due at the first frame and must stay visible.
    void Start() override;
    void Update() override;

    void SetText();
    engine::Routine IEFadeOutLastManStand();

private:
    std::string _sb;
};
