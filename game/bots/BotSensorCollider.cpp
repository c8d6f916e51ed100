/*
 * Translates the trigger's enter and exit events into SetCurrTarget and LooseTarget calls. Two
 * helpers filter the touching object by tag, then by interface and death flag, and give null for
 * anything else, so other objects change nothing. No target is stored here; the controller holds
 * it.
 */
#include "game/bots/BotSensorCollider.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "game/bots/BaseBotController.h"
#include "game/state/GameTags.h"
#include "game/state/IAlly.h"
#include "game/state/IPlayer.h"

namespace {

// The tag is tested first, so the component search is skipped for objects that are not tagged as
// the player.
IPlayer* LivingPlayer(engine::SceneObject& o) {
    if (!o.CompareTag(GameTags::TAG_PLAYER)) {
        return nullptr;
    }
    IPlayer* player = o.GetComponent<IPlayer>();
    return player && !player->IsDie() ? player : nullptr;
}

// A dead ally is retagged "Die", so the tag alone keeps it out; the flag is checked as well.
IAlly* LivingAlly(engine::SceneObject& o, bool orParents) {
    if (!o.CompareTag(GameTags::TAG_Ally)) {
        return nullptr;
    }
    // With orParents the IAlly may sit on an object above the collider's own, though the tag is
    // still read from the collider's object.
    IAlly* ally = orParents ? o.GetComponentInParent<IAlly>() : o.GetComponent<IAlly>();
    return ally && !ally->IsDie() ? ally : nullptr;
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
    } else if (IAlly* ally = LivingAlly(o, true)) {
        bot->SetCurrTarget(*ally);
    }
}

void BotSensorCollider::OnTriggerExit(engine::Collider& other) {
    BaseBotController* bot = botController.get();
    if (!bot) {
        return;
    }
    engine::SceneObject& o = other.sceneObject();
    // LooseTarget is not told who left. A player who died inside the sphere fails this test, so
    // leaving it then reports nothing.
    if (LivingPlayer(o)) {
        bot->LooseTarget();
    }
    if (LivingAlly(o, false)) {
        bot->LooseTarget();
    }
}
