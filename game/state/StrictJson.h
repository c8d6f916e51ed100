#pragma once

#include "game/state/LoadResult.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// Reads the game's JSON data files (levels, tuning) strictly, so that a damaged or hostile file
// becomes one printable line instead of an abort or a quietly different value: a key repeated in
// one object, a number beyond a double and nesting deeper than MAX_DEPTH are refused, and numbers
// are checked against their range before they are converted.
class StrictJson {
public:
    // Deeper than any data file of ours (a level nests 4 deep) and shallow enough for any reader.
    static constexpr int MAX_DEPTH = 32;

    // The values a number may take: min..max, with min itself excluded when aboveMin.
    struct Range {
        double min;
        double max;
        bool aboveMin = false;
    };

    // The error names the place, without a file name: `cannot parse JSON at line 3: ...`,
    // `boxes[2]: duplicate key "name"`, `fog.end: the number is too large`.
    static LoadResult<nlohmann::json> Parse(std::string_view text);
    // Parse on the whole file, refused when larger than maxBytes, missing, a directory or unreadable.
    // The error starts with the file name.
    static LoadResult<nlohmann::json> ReadFile(const std::filesystem::path& file, std::size_t maxBytes);

    // Why the value does not fit the range (`must be in 0..50, got 3000000000`), or nothing when it
    // does. The value must be a number; it is compared before any conversion, so nothing wraps.
    static std::optional<std::string> RangeFault(const nlohmann::json& value, const Range& range);
    // `in 0..50`, or `greater than 0 and at most 50` when min is excluded.
    static std::string Describe(const Range& range);
    // A number as a message shows it: integers in full, others in 6 significant digits.
    static std::string NumberText(double value);
    static std::string NumberText(const nlohmann::json& value);

    // Text from a file made safe for a one-line message: in double quotes, escaped to printable
    // ASCII (a newline or a terminal escape cannot get through), cut after MAX_QUOTED characters.
    static constexpr std::size_t MAX_QUOTED = 64;
    static std::string Quote(std::string_view text);
};
