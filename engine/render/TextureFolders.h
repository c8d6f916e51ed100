#pragma once

#include <string>
#include <string_view>

namespace engine {

// Where a bare texture name (one with neither '/' nor '.') is looked up: "<folder>/<name>.png",
// relative to the asset roots. The game sets its folders at start; an empty folder (the default)
// means the asset roots themselves.
class TextureFolders {
public:
    // UI images' sprites and the widgets' built-in looks.
    static void SetUI(std::string folder) { _ui = std::move(folder); }
    // Mesh renderers' `texture`.
    static void SetSurfaces(std::string folder) { _surfaces = std::move(folder); }

    static std::string UIPath(std::string_view name) { return PathIn(_ui, name); }
    static std::string SurfacePath(std::string_view name) { return PathIn(_surfaces, name); }
    // A bare name as "<folder>/<name>.png"; anything else is a path already and comes back as given.
    static std::string PathIn(std::string_view folder, std::string_view name);

private:
    static inline std::string _ui;
    static inline std::string _surfaces;
};

} // namespace engine
