#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Where data files are looked up: a list of folders, searched in order. The app sets them at start
// (the shipped assets, then the files the build generated); a relative name resolves to the first
// folder that holds it.
class AssetPaths {
public:
    static void SetRoots(std::vector<std::string> roots);
    static const std::vector<std::string>& roots();

    // The full path of `relative` in the first root that has it; when none has it, the path under
    // the first root (so the error names a sensible place), or `relative` itself with no roots.
    // Absolute paths come back unchanged.
    static std::string Resolve(std::string_view relative);
};

} // namespace engine
