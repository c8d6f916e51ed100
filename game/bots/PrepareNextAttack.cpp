/*
 * Carries the struck player across the change of state, waits out the cooldown, then picks the
 * follow-up. OnPreEnterState must run while the controller still has its target.
 */
#include "game/bots/PrepareNextAttack.h"

#include "engine/core/Component.h"
#include "engine/core/Time.h"
#include "game/bots/BaseBotController.h"
#include "game/state/IPlayer.h"

void PrepareNextAttack::OnPreEnterState() {
    _currTarget = _botController.GetCurrTarget();
    // The raw pointer cannot tell whether the player still exists, but a Ref to the same object
    // can. Without a target the cast gives null, and currTarget() does too.
    _targetLife = dynamic_cast<const engine::Component*>(_currTarget);
}

void PrepareNextAttack::OnEnterState() {
    counter = 0.0f;
}

void PrepareNextAttack::OnUpdateState() {
    counter += engine::Time::deltaTime();
    if (counter < cooldownBetweenNextAttack) {
        return;
    }
    IPlayer* player = currTarget();
    if (player && _botController.StillSeeTarget(player->GetSceneObject()) && !player->IsDie()) {
        _botController.ContinueChasing(player->GetSceneObject());
    } else {
        _botController.ChangeToPaetron();
    }
}

IPlayer* PrepareNextAttack::currTarget() const {
    return _targetLife ? _currTarget : nullptr;
}
