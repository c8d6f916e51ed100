#pragma once

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "game/state/GameDifficult.h"
#include "game/state/GameMode.h"

// The enumerations events carry, by their members' names.
constexpr std::string_view EnumName(GameMode mode) {
    return mode == GameMode::SURVIVAL ? "SURVIVAL" : mode == GameMode::COIN ? "COIN" : "";
}
inline std::string_view EnumName(GameDifficult difficult) {
    return GameDifficultName(difficult);
}

// One loosely typed event parameter as a sender hands it over. Integers become integer parameters,
// floating-point numbers double parameters, and everything else its ordinary text: a text itself,
// a boolean "True" or "False", an enumeration its member's name (through an EnumName overload).
// A default-made value is missing and the parameter is skipped.
class AnalyticValue {
public:
    using Kind = std::variant<std::monostate, std::int64_t, double, std::string>;

    AnalyticValue() = default;
    template <std::integral I>
    requires(!std::same_as<I, bool> && !std::same_as<I, char>) AnalyticValue(I value)
        : _value(static_cast<std::int64_t>(value)) {}
    template <std::floating_point F> AnalyticValue(F value) : _value(static_cast<double>(value)) {}
    AnalyticValue(bool value) : _value(std::string(value ? "True" : "False")) {}
    AnalyticValue(std::string value) : _value(std::move(value)) {}
    AnalyticValue(std::string_view value) : _value(std::string(value)) {}
    AnalyticValue(const char* value) : _value(value ? Kind(std::string(value)) : Kind()) {}
    template <typename E>
    requires std::is_enum_v<E> AnalyticValue(E value) : _value(std::string(EnumName(value))) {}

    bool missing() const { return std::holds_alternative<std::monostate>(_value); }
    const Kind& value() const { return _value; }

private:
    Kind _value;
};

// Parameters in the order they are added.
using AnalyticParams = std::vector<std::pair<std::string, AnalyticValue>>;
