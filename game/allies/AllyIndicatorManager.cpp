/*
 * Builds a marker from the template and ties it to its ally.
 */
#include "game/allies/AllyIndicatorManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "game/allies/AllyBotIndicator.h"

AllyBotIndicator* AllyIndicatorManager::SpawnAllyIndicator(AllyController& ally) {
    if (!markerTemplate) {
        engine::Log::Warning("AllyIndicatorManager has no marker template");
        return nullptr;
    }
    AllyBotIndicator* marker = nullptr;
    {
        // The batch holds back the new marker's start until the block ends, so that it wakes with
        // its target already set.
        engine::ObjectBatch batch;
        marker = markerTemplate(transform()).GetComponent<AllyBotIndicator>();
        if (marker) {
            marker->SetTarget(ally);
        }
    }
    return marker;
}
