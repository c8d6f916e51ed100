/*
 * Turns bare texture names into file paths under a folder.
 */
#include "engine/render/TextureFolders.h"

namespace engine {

std::string TextureFolders::PathIn(std::string_view folder, std::string_view name) {
    if (name.find_first_of("/.") != std::string_view::npos) {
        return std::string(name);
    }
    std::string path(folder);
    // Skipping the slash for an empty folder keeps the path relative: "coin" gives "coin.png", not
    // "/coin.png".
    if (!path.empty() && path.back() != '/') {
        path += '/';
    }
    return path + std::string(name) + ".png";
}

} // namespace engine
