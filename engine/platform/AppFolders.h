#pragma once

#include <filesystem>

namespace engine {

// Where the app keeps its files.
class AppFolders {
public:
    // The user's data folder for the app: $XDG_DATA_HOME/<app>, else ~/.local/share/<app>,
    // else a folder under the system's temporary directory.
    static std::filesystem::path DefaultDataDir(const char* appName);
};

} // namespace engine
