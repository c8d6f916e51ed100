#pragma once

#include "engine/core/Ref.h"
#include "game/bots/BaseBotState.h"

class SC_FPSController;

// The pause after a strike: stands still for cooldownBetweenNextAttack seconds, then chases the
// struck player again if it is alive and near, else patrols.
class PrepareNextAttack : public BaseBotState {
public:
    using BaseBotState::BaseBotState;

    float cooldownBetweenNextAttack = 1.0f;
    float counter = 0.0f;
    // The player chased when the strike landed; read before the chase's exit drops the target.
    engine::Ref<SC_FPSController> currTarget;

    void OnPreEnterState() override;
    void OnEnterState() override;
    void OnUpdateState() override;
};
