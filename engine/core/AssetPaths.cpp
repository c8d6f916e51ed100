/*
 * Turns relative asset names into paths by probing a process-wide list of root folders, with a
 * mutex guarding replacement and lookup.
 */
#include "engine/core/AssetPaths.h"

#include <filesystem>
#include <mutex>

namespace engine {

namespace {
std::mutex rootsMutex;
// A function-local static is built on first call, so other static initialisers can use it.
std::vector<std::string>& Roots() {
    static std::vector<std::string> roots;
    return roots;
}
} // namespace

void AssetPaths::SetRoots(std::vector<std::string> roots) {
    std::lock_guard lock(rootsMutex);
    Roots() = std::move(roots);
}

const std::vector<std::string>& AssetPaths::roots() { return Roots(); }

std::string AssetPaths::Resolve(std::string_view relative) {
    namespace fs = std::filesystem;
    const fs::path rel(relative);
    if (rel.is_absolute()) {
        return rel.string();
    }
    std::lock_guard lock(rootsMutex);
    for (const std::string& root : Roots()) {
        // With the error code, a failed probe counts as absent instead of throwing.
        std::error_code ec;
        fs::path candidate = fs::path(root) / rel;
        if (fs::exists(candidate, ec)) {
            return candidate.string();
        }
    }
    return Roots().empty() ? rel.string() : (fs::path(Roots().front()) / rel).string();
}

} // namespace engine
