#include "game/bots/PrepareNextAttack.h"

#include "engine/core/Time.h"
#include "game/bots/BaseBotController.h"
#include "game/player/SC_FPSController.h"

void PrepareNextAttack::OnPreEnterState() {
    currTarget = _botController.GetCurrTarget();
}

void PrepareNextAttack::OnEnterState() {
    counter = 0.0f;
}

void PrepareNextAttack::OnUpdateState() {
    counter += engine::Time::deltaTime();
    if (counter < cooldownBetweenNextAttack) {
        return;
    }
    SC_FPSController* player = currTarget.get();
    if (player && _botController.StillSeeTarget(player->sceneObject()) && !player->isDie) {
        _botController.ContinueChasing(player->sceneObject());
    } else {
        _botController.ChangeToPaetron();
    }
}
