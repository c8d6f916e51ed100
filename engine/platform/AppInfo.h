#pragma once

#include <string>

namespace engine {

// The app's paths as the platform reports them. The app sets them at start; each is empty until then.
class AppInfo {
public:
    struct Paths {
        std::string dataPath;            // the app's package: the folder or archive its data ships in
        std::string persistentDataPath;  // files kept between runs
        std::string temporaryCachePath;  // files the system may delete
        std::string streamingAssetsPath; // assets read as files; ends in ".obb!/assets" inside an expansion file
    };

    static const Paths& paths() { return _paths; }
    static void SetPaths(Paths paths) { _paths = std::move(paths); }

private:
    static inline Paths _paths;
};

} // namespace engine
