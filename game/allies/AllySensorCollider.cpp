/*
 * Forwards the trigger events of nextbots, told by their tag, to the ally's controller.
 */
#include "game/allies/AllySensorCollider.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "game/allies/AllyController.h"
#include "game/state/GameTags.h"

void AllySensorCollider::OnTriggerEnter(engine::Collider& other) {
    AllyController* ally = allyController.get();
    if (!ally || ally->IsDie() || !other.sceneObject().CompareTag(GameTags::TAG_BOT)) {
        return;
    }
    // SetChasingBot overwrites the earlier nextbot, so with two in range the ally flees from the
    // one that came in last.
    ally->SetChasingBot(other.sceneObject());
}

void AllySensorCollider::OnTriggerExit(engine::Collider& other) {
    AllyController* ally = allyController.get();
    if (!ally || ally->IsDie() || !other.sceneObject().CompareTag(GameTags::TAG_BOT)) {
        return;
    }
    // The flight goes on until FleeingFromTarget finds the nextbot far enough.
    ally->LooseTarget();
}
