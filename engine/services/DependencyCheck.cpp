/*
 * Converts dependency statuses to names and back by searching one table in both directions. A
 * status without a row falls back to a fixed name, while unknown text gives nullopt, so the caller
 * can tell a typo from a real status.
 */
#include "engine/services/DependencyCheck.h"

#include <array>
#include <utility>

namespace engine {

namespace {
constexpr std::array<std::pair<DependencyStatus, std::string_view>, 8> NAMES = {{
    {DependencyStatus::Available, "Available"},
    {DependencyStatus::UnavailableDisabled, "UnavailableDisabled"},
    {DependencyStatus::UnavailableInvalid, "UnavailableInvalid"},
    {DependencyStatus::UnavailableMissing, "UnavailableMissing"},
    {DependencyStatus::UnavailablePermission, "UnavailablePermission"},
    {DependencyStatus::UnavailableUpdating, "UnavailableUpdating"},
    {DependencyStatus::UnavailableUpdateRequired, "UnavailableUpdateRequired"},
    {DependencyStatus::UnavailableOther, "UnavailableOther"},
}};
} // namespace

std::string_view DependencyStatusName(DependencyStatus status) {
    for (const auto& [s, name] : NAMES) {
        if (s == status) {
            return name;
        }
    }
    // Reached only by a value without a row, such as an integer cast to the enum.
    return "UnavailableOther";
}

std::optional<DependencyStatus> ParseDependencyStatus(std::string_view name) {
    for (const auto& [s, n] : NAMES) {
        if (n == name) {
            return s;
        }
    }
    return std::nullopt;
}

} // namespace engine
