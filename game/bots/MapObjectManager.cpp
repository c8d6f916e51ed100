/*
 * Keeps a list of Refs to the spawned nextbots and answers questions about them by walking it. A
 * nextbot that is gone leaves a null entry, which the loops skip but which keeps its slot, so
 * indices stay stable. The player is looked up on each call, not stored. Two PlayerLookup
 * subscriptions, made in Awake and dropped in OnDestroy, silence the nextbots at a death and start
 * their sound again at a revival.
 */
#include "game/bots/MapObjectManager.h"

#include <glm/geometric.hpp>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "game/bots/BaseBotController.h"
#include "game/round/GameUIController.h"
#include "game/state/IPlayer.h"
#include "game/state/PlayerLookup.h"

void MapObjectManager::Awake() {
    FastSingleton::Awake();
    // A duplicate leaves before subscribing; otherwise one death would be handled twice.
    if (instance.get() != this) {
        return;
    }
    const engine::Ref<MapObjectManager> self(this);
    _onDie = PlayerLookup::OnPlayerDie().Subscribe([self] {
        if (MapObjectManager* objects = self.get()) {
            objects->StopAllBotSoundWhenDie();
        }
    });
    _onRevive = PlayerLookup::OnPlayerRevive().Subscribe([self] {
        if (MapObjectManager* objects = self.get()) {
            objects->PlayAllBotSoundWhenDie();
        }
    });
}

void MapObjectManager::OnDestroy() {
    // For a duplicate that left Awake early, both ids are still 0 here.
    PlayerLookup::OnPlayerDie().Unsubscribe(_onDie);
    PlayerLookup::OnPlayerRevive().Unsubscribe(_onRevive);
    _onDie = _onRevive = 0;
    FastSingleton::OnDestroy();
}

// Nothing checks whether the bot is already listed, so each must be added once or NumBot counts it
// twice.
void MapObjectManager::AddBot(BaseBotController& bot) {
    bots.emplace_back(&bot);
}

// Counts slots, including those whose nextbot is gone.
int MapObjectManager::NumBot() const {
    return static_cast<int>(bots.size());
}

int MapObjectManager::IndexOf(const BaseBotController* bot) const {
    for (std::size_t i = 0; i < bots.size(); ++i) {
        // The null test keeps a null argument from matching the slot of a nextbot that is gone.
        if (bot && bots[i].get() == bot) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

BaseBotController* MapObjectManager::GetNearestBot() const {
    IPlayer* target = Player();
    if (!target) {
        return nullptr;
    }
    const glm::vec3 at = target->GetSceneObject().transform().position();
    float best = NEAREST_LIMIT;
    BaseBotController* nearest = nullptr;
    for (const auto& ref : bots) {
        if (BaseBotController* bot = ref.get()) {
            const float d = glm::distance(bot->transform().position(), at);
            // Distances 30, 12 and 12 pick the second entry: the third is not strictly smaller.
            if (d < best) {
                best = d;
                nearest = bot;
            }
        }
    }
    return nearest;
}

glm::vec3 MapObjectManager::GetAheadPlayerPos() const {
    IPlayer* target = Player();
    if (!target) {
        return glm::vec3(0.0f);
    }
    const engine::Transform& t = target->GetSceneObject().transform();
    // A player at (3, 0, 4) facing +z, with the default distance of 10, gives (3, 0, 14).
    return t.position() + t.forward() * distanceAheadPlayer;
}

glm::vec3 MapObjectManager::GetTargetPointIfNotNearestBot(glm::vec3 botPos, glm::vec3 beforePlayerPos) {
    // A bot at the origin and a point at (4, 0, 6) give (8, 0, 12), so the straight way there
    // leads through the point and as far again beyond it.
    return botPos + 2.0f * (beforePlayerPos - botPos);
}

void MapObjectManager::ResetCounter() {
    for (const auto& ref : bots) {
        if (BaseBotController* bot = ref.get()) {
            bot->hasChoosePointCrossPlayer = false;
        }
    }
}

void MapObjectManager::StopAllBotSoundWhenDie() {
    for (const auto& ref : bots) {
        if (BaseBotController* bot = ref.get()) {
            bot->StopSound();
        }
    }
}

// The counterpart of StopAllBotSoundWhenDie; it runs on revival, not on death.
void MapObjectManager::PlayAllBotSoundWhenDie() {
    for (const auto& ref : bots) {
        if (BaseBotController* bot = ref.get()) {
            bot->PlaySound();
        }
    }
}

void MapObjectManager::Revival() {
    engine::Log::Error("Revival all");
    // The player is revived before the UI is told, and the UI is told even when there is no
    // player.
    if (IPlayer* target = Player()) {
        target->Revive();
    }
    // The revival offer's freeze goes with the offer: setting the scale here would wake a round
    // that something else (an ad, the pause) still holds.
    if (GameUIController* ui = GameUIController::instance.get()) {
        ui->OnPlayerRevive();
    }
}

IPlayer* MapObjectManager::Player() {
    return PlayerLookup::Get();
}
