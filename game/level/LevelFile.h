#pragma once

#include <cstddef>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string_view>

#include "game/level/LevelData.h"
#include "game/state/LoadResult.h"

// Reads level files. A fault comes back as one message naming the file, the place in it and
// what is wrong: `Map3.json: boxes[4].size: must be an array of 3 numbers`.
//
// Every count, size and number has a range far beyond any real level (the format's README lists
// them), so a damaged file is refused instead of stalling the load or running out of memory.
class LevelFile {
public:
    static constexpr int MIN_COIN_SPAWN_POINTS = 10;
    static constexpr std::size_t MAX_FILE_BYTES = 4 * 1024 * 1024;
    static constexpr double MAX_COORDINATE = 500.0; // metres from the origin, on every axis
    static constexpr double MAX_SIZE = 1000.0;      // a box's or special area's extent
    static constexpr std::size_t MAX_TEXT = 64;     // names, tags and texture names
    static constexpr std::size_t MAX_LIGHTS = 100;
    static constexpr std::size_t MAX_BOXES = 1000;
    static constexpr std::size_t MAX_RAMPS = 20;
    static constexpr int MAX_STEPS = 100; // per ramp
    static constexpr std::size_t MAX_BOT_SPAWN_POINTS = 200;
    static constexpr std::size_t MAX_COIN_SPAWN_POINTS = 500;
    static constexpr std::size_t MAX_SPECIAL_AREAS = 50;
    static constexpr std::size_t MAX_DOORS = 50;

    static LoadResult<LevelData> Load(const std::filesystem::path& file);
    // The file's text, as Load reads it; `fileName` only labels the messages.
    static LoadResult<LevelData> ParseText(std::string_view text, std::string_view fileName);
    // `fileName` only labels the messages.
    static LoadResult<LevelData> Parse(const nlohmann::json& document, std::string_view fileName);
};
