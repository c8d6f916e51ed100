#pragma once

#include <filesystem>
#include <string>

namespace engine {

// Where the app keeps its files.
class AppFolders {
public:
    // The user's data folder for the app: $XDG_DATA_HOME/<app>, else ~/.local/share/<app>,
    // else a folder under the system's temporary directory.
    static std::filesystem::path DefaultDataDir(const char* appName);
    // The folder of the running executable, links followed; empty when the system cannot say.
    static std::filesystem::path ExecutableDir();
    // Makes the folders leading to `file` and checks that the file can be written, so a run that
    // writes it at its end can fail at its start instead; false with the reason in `error`. An
    // existing file keeps its bytes and a new one is not left behind.
    static bool PrepareOutputFile(const std::filesystem::path& file, std::string* error);
};

} // namespace engine
