/*
 * Finds the app's folders from environment variables and /proc, and tests an output path by really
 * opening it. The two lookups create nothing. PrepareOutputFile does change the disk: folders it
 * makes stay, even when the file then cannot be opened.
 */
#include "engine/platform/AppFolders.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace engine {

std::filesystem::path AppFolders::DefaultDataDir(const char* appName) {
    // A variable set to an empty string counts as unset; using it would give a path relative to
    // the working directory.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        return std::filesystem::path(xdg) / appName;
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return std::filesystem::path(home) / ".local" / "share" / appName;
    }
    return std::filesystem::temp_directory_path() / appName;
}

std::filesystem::path AppFolders::ExecutableDir() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : exe.parent_path();
}

bool AppFolders::PrepareOutputFile(const std::filesystem::path& file, std::string* error) {
    auto fail = [error](const std::string& reason) {
        if (error) {
            *error = reason;
        }
        return false;
    };
    std::error_code ec;
    if (std::filesystem::is_directory(file, ec)) {
        return fail("it is a folder");
    }
    if (file.has_parent_path()) {
        std::filesystem::create_directories(file.parent_path(), ec);
        if (ec) {
            return fail("cannot create its folder (" + ec.message() + ")");
        }
    }
    // Must be asked before the probe, because opening creates a missing file and only a file made
    // here may be removed.
    const bool existed = std::filesystem::exists(file, ec);
    // Append mode leaves existing bytes alone, where "wb" would truncate them.
    std::FILE* probe = std::fopen(file.c_str(), "ab");
    if (!probe) {
        return fail(std::strerror(errno));
    }
    std::fclose(probe);
    if (!existed) {
        std::filesystem::remove(file, ec);
    }
    return true;
}

} // namespace engine
