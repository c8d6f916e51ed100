#include "engine/platform/AppFolders.h"

#include <cstdlib>

namespace engine {

std::filesystem::path AppFolders::DefaultDataDir(const char* appName) {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        return std::filesystem::path(xdg) / appName;
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return std::filesystem::path(home) / ".local" / "share" / appName;
    }
    return std::filesystem::temp_directory_path() / appName;
}

} // namespace engine
