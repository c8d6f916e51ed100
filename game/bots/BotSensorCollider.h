#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class BaseBotController;

// The nextbot's detection sphere (a trigger on a child object): a living runner that enters
// becomes the target, replacing any earlier one; a living runner that leaves makes the nextbot
// drop its target unless it is chasing. An immune player (tagged "Immortal") is not seen.
class BotSensorCollider : public engine::Component {
public:
    engine::Ref<BaseBotController> botController;

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
};
