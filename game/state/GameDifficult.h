#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

// Stored as its number, so the values must not change.
enum class GameDifficult : std::int32_t { EASY = 0, NORMAL = 1, HARD = 2 };

inline constexpr std::array<GameDifficult, 3> ALL_DIFFICULTS = {GameDifficult::EASY, GameDifficult::NORMAL,
                                                                GameDifficult::HARD};

// "EASY", "NORMAL" or "HARD", as tuning files spell them; empty for a value outside the enum.
std::string_view GameDifficultName(GameDifficult difficult);
// Case-sensitive, so a file saying "Normal" is reported rather than guessed at.
std::optional<GameDifficult> GameDifficultFromName(std::string_view name);
