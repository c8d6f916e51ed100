/*
 * Passes contacts on to the controller, choosing the strike by the tag of the object touched.
 */
#include "game/bots/BotHitBox.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "game/bots/BaseBotController.h"
#include "game/state/GameTags.h"

void BotHitBox::OnTriggerStay(engine::Collider& other) {
    BaseBotController* bot = botController.get();
    // A null Ref means there is no controller to strike with, so the contact is dropped.
    if (!bot) {
        return;
    }
    engine::SceneObject& o = other.sceneObject();
    if (o.CompareTag(GameTags::TAG_PLAYER)) {
        bot->AttackPlayer(&o);
    }
    if (o.CompareTag(GameTags::TAG_Ally)) {
        bot->AttackPlayerAlly(&o);
    }
}
