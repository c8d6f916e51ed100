#pragma once

#include <string>

// Paths and URLs of the app's folders and package, from the platform's paths (engine::AppInfo).
class PathHelper {
public:
    PathHelper() = delete;

    // The persistent data folder, "/", fileName.
    static std::string GetLocalPath(const std::string& fileName);
    // The temporary cache folder, "/", fileName.
    static std::string GetTempPath(const std::string& fileName);
    // "file://" and the path.
    static std::string loadUrl(const std::string& _path);
    // "jar:file://", the package file's path, "!/assets/".
    static std::string StreamingURL();
};
