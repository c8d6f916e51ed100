#pragma once

#include <glm/vec3.hpp>
#include <vector>

#include "engine/core/Callbacks.h"
#include "engine/core/Ref.h"
#include "game/state/FastSingleton.h"

class BaseBotController;
class IPlayer;

// The level's registry of nextbots (in spawn order, never shrinking) and its player. While it is
// the scene's registry it hears of the player's death and revival through PlayerLookup.
class MapObjectManager : public FastSingleton<MapObjectManager> {
public:
    // Nothing at or beyond this distance from the player counts as near.
    static constexpr float NEAREST_LIMIT = 1000.0f;

    std::vector<engine::Ref<BaseBotController>> bots;
    float distanceAheadPlayer = 10.0f;

    void Awake() override;
    void OnDestroy() override;

    void AddBot(BaseBotController& bot);
    int NumBot() const;
    // The bot's index in spawn order, or -1 when it is not registered.
    int IndexOf(const BaseBotController* bot) const;
    // Strictly nearest to the player within NEAREST_LIMIT; ties keep the earlier spawn; null when none.
    BaseBotController* GetNearestBot() const;
    // distanceAheadPlayer along the player's forward, all three axes; the origin without a player.
    glm::vec3 GetAheadPlayerPos() const;
    // botPos mirrored through beforePlayerPos.
    static glm::vec3 GetTargetPointIfNotNearestBot(glm::vec3 botPos, glm::vec3 beforePlayerPos);
    // Every nextbot may be sent across the player's path again.
    void ResetCounter();
    void StopAllBotSoundWhenDie();
    void PlayAllBotSoundWhenDie();
    // Brings the player back; the revival offer, closing, gives the round its time back.
    void Revival();

    // The scene's player (PlayerLookup's); null when there is none.
    static IPlayer* Player();

private:
    engine::Callbacks<>::Id _onDie = 0;
    engine::Callbacks<>::Id _onRevive = 0;
};
