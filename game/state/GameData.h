#pragma once

#include "game/state/GameDifficult.h"
#include "game/state/GameMode.h"

// The choices for the next round, and the player's flags kept in the settings store. Every flag
// write stores 1 and saves at once, so a crash right after can't bring back a used free boost.
class GameData {
public:
    GameData() = delete;

    // The field shares its name with its type, so inside this class the type is spelled ::GameMode.
    static inline ::GameMode GameMode = ::GameMode::SURVIVAL;
    static inline int mapId = 0;
    static inline int botId = 0;
    static inline int charId = 0;
    static inline int NumCoinCollected = 0;
    static inline GameDifficult difficult = GameDifficult::EASY;

    static void SelectGameMode(::GameMode mode);
    static void SelectBot(int id);
    static void SelectDifficult(GameDifficult value);
    static void SelectMap(int id);
    // Starts a round with the current choices.
    static void StartGame();
    // Back to the start-up choices, for app start and tests.
    static void ResetSelections();

    static int GetHighScore();
    // Stores the best score and saves at once.
    static void SetHighScore(int score);

    static bool IsFirstTimeEnter();
    static void CompleteFirstTimeEnter();
    // The near-bot hint is switched off; completing it is still recorded.
    static bool IsFirstTimeNearBot();
    static void CompleteFirstTimeNearBot();

    static bool HasUseSpeedy();
    static void UseSpeedy();
    static bool HasUseHealth();
    static void UseHealth();

    static bool IsFreeDoubleSpeed();
    static void UseFreeDoubleSpeed();
    static bool IsFreeHealth();
    static void UseFreeHealth();
};
