#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string_view>

#include "game/level/LevelData.h"
#include "game/state/LoadResult.h"

// Reads level files. A fault comes back as one message naming the file, the place in it and
// what is wrong: `Map3.json: boxes[4].size: must be an array of 3 numbers`.
class LevelFile {
public:
    static constexpr int MIN_COIN_SPAWN_POINTS = 10;

    static LoadResult<LevelData> Load(const std::filesystem::path& file);
    // `fileName` only labels the messages.
    static LoadResult<LevelData> Parse(const nlohmann::json& document, std::string_view fileName);
};
