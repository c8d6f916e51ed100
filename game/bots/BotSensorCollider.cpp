#include "game/bots/BotSensorCollider.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "game/bots/BaseBotController.h"
#include "game/state/GameTags.h"
#include "game/state/IPlayer.h"

namespace {

IPlayer* LivingPlayer(engine::SceneObject& o) {
    if (!o.CompareTag(GameTags::TAG_PLAYER)) {
        return nullptr;
    }
    IPlayer* player = o.GetComponent<IPlayer>();
    return player && !player->IsDie() ? player : nullptr;
}

} // namespace

void BotSensorCollider::OnTriggerEnter(engine::Collider& other) {
    BaseBotController* bot = botController.get();
    if (!bot) {
        return;
    }
    engine::SceneObject& o = other.sceneObject();
    if (IPlayer* player = LivingPlayer(o)) {
        bot->SetCurrTarget(*player);
    } else if (o.CompareTag(GameTags::TAG_Ally)) {
        // Hook: the living AllyController on the object or a parent becomes the target.
    }
}

void BotSensorCollider::OnTriggerExit(engine::Collider& other) {
    BaseBotController* bot = botController.get();
    if (!bot) {
        return;
    }
    engine::SceneObject& o = other.sceneObject();
    if (LivingPlayer(o)) {
        bot->LooseTarget();
    }
    if (o.CompareTag(GameTags::TAG_Ally)) {
        // Hook: LooseTarget() when the AllyController on the object is alive.
    }
}
