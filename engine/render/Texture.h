#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A picture by reference. Headless builds only carry the name and path; the renderer loads the
// pixels (PNG, through the asset paths) the first time it draws with it, unless pixels are given
// here (tests, pictures made at run time).
struct Texture {
    std::string name;
    std::string path; // relative to the asset roots, or absolute
    // Optional RGBA8 pixels, rows top to bottom; used instead of the file when not empty.
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    // Cached by path: the same path gives the same texture. The name is the file name without folder
    // or extension. Nothing is read here.
    static std::shared_ptr<const Texture> FromFile(std::string_view path);
    static std::shared_ptr<const Texture> FromPixels(std::string name, int width, int height,
                                                     std::vector<std::uint8_t> rgba);
};

} // namespace engine
