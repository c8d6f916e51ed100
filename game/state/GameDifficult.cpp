/*
 * Spells a difficulty as text and finds it again by comparing a name with each difficulty's
 * spelling, so both directions share the one switch.
 */
#include "game/state/GameDifficult.h"

std::string_view GameDifficultName(GameDifficult difficult) {
    switch (difficult) {
    case GameDifficult::EASY:
        return "EASY";
    case GameDifficult::NORMAL:
        return "NORMAL";
    case GameDifficult::HARD:
        return "HARD";
    }
    return {};
}

std::optional<GameDifficult> GameDifficultFromName(std::string_view name) {
    for (GameDifficult difficult : ALL_DIFFICULTS) {
        if (GameDifficultName(difficult) == name) {
            return difficult;
        }
    }
    return std::nullopt;
}
