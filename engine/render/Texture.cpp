/*
 * Makes texture records without reading any file, sharing those that come from a path.
 */
#include "engine/render/Texture.h"

#include <filesystem>
#include <map>
#include <mutex>

namespace engine {

std::shared_ptr<const Texture> Texture::FromFile(std::string_view path) {
    static std::mutex mutex;
    static std::map<std::string, std::shared_ptr<const Texture>, std::less<>> cache;
    // Held over both lookup and insertion, so two threads asking for a new path get one texture.
    std::lock_guard lock(mutex);
    // Paths are compared as plain text, so two spellings of one file give two textures. The cache
    // keeps its entries alive until the program ends.
    if (auto it = cache.find(path); it != cache.end()) {
        return it->second;
    }
    auto texture = std::make_shared<Texture>();
    texture->path = std::string(path);
    texture->name = std::filesystem::path(texture->path).stem().string();
    cache.emplace(texture->path, texture);
    return texture;
}

std::shared_ptr<const Texture> Texture::FromPixels(std::string name, int width, int height,
                                                   std::vector<std::uint8_t> rgba) {
    // Not cached: each call gives a new texture with an empty path.
    auto texture = std::make_shared<Texture>();
    texture->name = std::move(name);
    texture->width = width;
    texture->height = height;
    texture->rgba = std::move(rgba);
    return texture;
}

} // namespace engine
