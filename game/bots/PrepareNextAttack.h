#pragma once

#include "engine/core/Ref.h"
#include "game/bots/BaseBotState.h"

namespace engine {
class Component;
}

class IPlayer;

// The pause after a strike: stands still for cooldownBetweenNextAttack seconds, then chases the
// struck player again if it is alive and near, else patrols.
class PrepareNextAttack : public BaseBotState {
public:
    using BaseBotState::BaseBotState;

    float cooldownBetweenNextAttack = 1.0f;
    float counter = 0.0f;

    void OnPreEnterState() override;
    void OnEnterState() override;
    void OnUpdateState() override;

    // The player chased when the strike landed, while it lives; read before the chase's exit drops
    // the target.
    IPlayer* currTarget() const;

private:
    IPlayer* _currTarget = nullptr;
    engine::Ref<const engine::Component> _targetLife;
};
