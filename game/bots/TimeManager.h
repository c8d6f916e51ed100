#pragma once

#include "game/state/FastSingleton.h"

struct GameConfig;

// The interception clock: counts how long no chase and no run to the player has ended, and when
// that passes the difficulty's threshold the nextbots start going for the player. Also decides
// how long a nextbot that lost its target searches with half its patrol radius.
class TimeManager : public FastSingleton<TimeManager> {
public:
    float counter = 0.0f;
    bool isCounting = true;
    float playTime = 0.0f;
    const GameConfig* gameConfig = nullptr;

    void Start() override;
    void Update() override;

    // The counter has passed the threshold (strictly).
    bool AtMomentBotReachPlayer() const;
    // Back to counting from zero; every nextbot may be sent across the player's path again.
    void ResetCounter();
    // Seconds the halved patrol radius lasts; zero or less means it is restored next frame.
    float GetTimeDecreasePaetronRadius() const;
};
