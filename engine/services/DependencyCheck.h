#pragma once

#include <functional>
#include <optional>
#include <string_view>

namespace engine {

// What the service family's start-up check found.
enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdating,
    UnavailableUpdateRequired,
    UnavailableOther,
};

// "Available", "UnavailableDisabled", ...: the enumerator's own name.
std::string_view DependencyStatusName(DependencyStatus status);
// The status of a name (exact, case-sensitive); none for any other text.
std::optional<DependencyStatus> ParseDependencyStatus(std::string_view name);

// Checks, and repairs where it can, what the remote services need before they can start.
class DependencyCheck {
public:
    using Done = std::function<void(DependencyStatus)>;

    virtual ~DependencyCheck() = default;

    // Asynchronous; `done` runs exactly once, on the main thread, never inside the call.
    virtual void CheckAndFix(Done done) = 0;
};

} // namespace engine
