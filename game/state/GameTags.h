#pragma once

#include <string_view>

// The object tags the game relies on.
struct GameTags {
    static constexpr std::string_view TAG_PLAYER = "Player";
    static constexpr std::string_view TAG_BOT = "NextBot";
    static constexpr std::string_view TAG_Ally = "Ally";
    static constexpr std::string_view TAG_WALL = "Wall";
    // Used as literals by the game: the immune player and the coins.
    static constexpr std::string_view TAG_IMMORTAL = "Immortal";
    static constexpr std::string_view TAG_COIN = "Coin";
    static constexpr std::string_view TAG_DIE = "Die";
};
