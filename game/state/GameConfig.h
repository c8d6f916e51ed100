#pragma once

#include <string>

// The round rules of one difficulty.
struct GameConfig {
    std::string id; // "EASY", "NORMAL" or "HARD"
    int stamina = 0;
    int TimeCoef = 0;
    int CoinCoef = 0;
    int numNextBotAtStart = 0;
    int timeSpawnNextBot = 0;
    int maxNextBot = 0;
    float timeBotTryToReachPlayer = 30.0f;
};
