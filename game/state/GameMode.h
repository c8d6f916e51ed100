#pragma once

#include <cstdint>

// Stored as its number, so the values must not change.
enum class GameMode : std::int32_t { SURVIVAL = 0, COIN = 1 };
