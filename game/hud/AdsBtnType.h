#pragma once

#include <string_view>

// The two rewarded boosts of a round. The names are also the placements sent with the rewarded ad.
enum class AdsBtnType { SPEED = 0, HEALTH = 1 };

// "SPEED" or "HEALTH".
constexpr std::string_view AdsBtnTypeName(AdsBtnType type) {
    return type == AdsBtnType::HEALTH ? "HEALTH" : "SPEED";
}
