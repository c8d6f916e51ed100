/*
 * Creates the allies at level start and keeps the count of living and dead runners. Awake settles
 * which counter cells are used and fills them, so it must precede every other method that touches
 * the counters. SpawnAllies then builds each ally, records it and asks AllyIndicatorManager, if
 * there is one, for a marker. Deaths come back through AIDie, called by the ally itself.
 */
#include "game/allies/AllyManager.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Trace.h"
#include "game/allies/AllyController.h"
#include "game/allies/AllyIndicatorManager.h"
#include "game/allies/AllyTemplate.h"
#include "game/state/TuningAssets.h"

void AllyManager::Awake() {
    FastSingleton<AllyManager>::Awake();
    if (!numAIAliveSO) {
        numAIAliveSO = &_ownAlive;
    }
    if (!dieAISO) {
        dieAISO = &_ownDead;
    }
    numAIAliveSO->value = Runners();
    dieAISO->value = 0;
}

void AllyManager::Start() {
    SpawnAllies();
}

// With y 0 a draw of (0.3, 0.8, 0.4) becomes (0.3, 0, 0.4), of length 0.5, and so (0.6, 0, 0.8);
// at radius 3 the ally stands at an offset of (1.8, 0, 2.4).
glm::vec3 AllyManager::SpawnDirection(glm::vec3 draw, float y) {
    draw.y = y;
    const float length = glm::length(draw);
    return length > 1e-5f ? draw / length : glm::vec3(1.0f, 0.0f, 0.0f);
}

void AllyManager::SpawnAllies() {
    const glm::vec3 centre = transform().position();
    for (int i = 0; i < numAlly; ++i) {
        const glm::vec3 position = centre + SpawnDirection(engine::Random::insideUnitSphere(), posY) * spawmRadius;
        AllyController* ally = nullptr;
        {
            engine::ObjectBatch batch; // the index is set before the ally wakes
            engine::SceneObject& o =
                allyTemplate ? allyTemplate(position) : AllyTemplate::Spawn(position, TuningAssets::Shared());
            o.transform().SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
            ally = o.GetComponent<AllyController>();
            if (ally) {
                // Taken from the list's size and not from i, so that it matches the ally's place
                // in _allies even if an earlier template call made no controller.
                ally->allyIndex = static_cast<int>(_allies.size());
            }
        }
        if (!ally) {
            engine::Log::Error("AllyManager: the ally template made no AllyController");
            continue;
        }
        _allies.emplace_back(ally);
        engine::Trace::Event("ally_spawned",
                             {{"ally", ally->allyIndex}, {"pos", {position.x, position.y, position.z}}});
        if (AllyIndicatorManager* indicators = AllyIndicatorManager::instance.get()) {
            indicators->SpawnAllyIndicator(*ally);
        }
    }
    SetCounters(Runners(), 0);
}

// With 4 allies the level starts at 5 alive and 0 dead, and the first death makes it 4 and 1.
void AllyManager::AIDie() {
    SetCounters(std::max(numAIAliveSO->value - 1, 0), dieAISO->value + 1);
}

void AllyManager::AIRevive() {
    SetCounters(std::min(numAIAliveSO->value + 1, Runners()), std::max(dieAISO->value - 1, 0));
}

int AllyManager::AliveAllies() const {
    // Counts the allies themselves and not the shared cell, so the player is left out, and a
    // reference to an ally that is gone is skipped.
    return static_cast<int>(std::count_if(_allies.begin(), _allies.end(),
                                          [](const engine::Ref<AllyController>& a) { return a && !a->IsDie(); }));
}

void AllyManager::SetCounters(int alive, int dead) {
    numAIAliveSO->value = alive;
    dieAISO->value = dead;
    engine::Trace::Event("runners", {{"alive", alive}, {"dead", dead}});
}
