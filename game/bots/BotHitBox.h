#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class BaseBotController;

// The nextbot's contact volume (a trigger on a child object): strikes the player or an ally on
// every physics step they stay in it; the player's own cooldown limits the strikes that land.
class BotHitBox : public engine::Component {
public:
    engine::Ref<BaseBotController> botController;

    void OnTriggerStay(engine::Collider& other) override;
};
