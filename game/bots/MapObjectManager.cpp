#include "game/bots/MapObjectManager.h"

#include <glm/geometric.hpp>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "game/bots/BaseBotController.h"
#include "game/player/SC_FPSController.h"

void MapObjectManager::AddBot(BaseBotController& bot) {
    bots.emplace_back(&bot);
}

int MapObjectManager::NumBot() const {
    return static_cast<int>(bots.size());
}

int MapObjectManager::IndexOf(const BaseBotController* bot) const {
    for (std::size_t i = 0; i < bots.size(); ++i) {
        if (bot && bots[i].get() == bot) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

BaseBotController* MapObjectManager::GetNearestBot() const {
    const SC_FPSController* target = Player();
    if (!target) {
        return nullptr;
    }
    const glm::vec3 at = target->transform().position();
    float best = NEAREST_LIMIT;
    BaseBotController* nearest = nullptr;
    for (const auto& ref : bots) {
        if (BaseBotController* bot = ref.get()) {
            const float d = glm::distance(bot->transform().position(), at);
            if (d < best) {
                best = d;
                nearest = bot;
            }
        }
    }
    return nearest;
}

glm::vec3 MapObjectManager::GetAheadPlayerPos() const {
    const SC_FPSController* target = Player();
    if (!target) {
        return glm::vec3(0.0f);
    }
    return target->transform().position() + target->transform().forward() * distanceAheadPlayer;
}

glm::vec3 MapObjectManager::GetTargetPointIfNotNearestBot(glm::vec3 botPos, glm::vec3 beforePlayerPos) {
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

void MapObjectManager::PlayAllBotSoundWhenDie() {
    for (const auto& ref : bots) {
        if (BaseBotController* bot = ref.get()) {
            bot->PlaySound();
        }
    }
}

void MapObjectManager::Revival() {
    engine::Log::Error("Revival all");
    if (SC_FPSController* target = Player()) {
        target->Revive();
    }
    engine::Time::SetTimeScale(1.0f);
    // Hook: GameUIController::OnPlayerRevive().
}

SC_FPSController* MapObjectManager::Player() const {
    if (SC_FPSController* p = player.get()) {
        return p;
    }
    return SC_FPSController::instance.get();
}
