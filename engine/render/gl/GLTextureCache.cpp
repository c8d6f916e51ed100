/*
 * Gives out GL texture names for shared textures and for file paths, uploading each on first use.
 * A texture with pixels of its own is cached by address; one without is looked up by its path.
 * Both routes end in Upload, which records every name in _sizes, the list the destructor deletes
 * from. Missing input yields the white texture and unusable input the checker, so callers always
 * get a name to bind.
 */
#include "engine/render/gl/GLTextureCache.h"

#include <epoxy/gl.h>
#include <stb_image.h>
#include <algorithm>
#include <vector>

#include "engine/core/AssetPaths.h"
#include "engine/core/Log.h"

namespace engine::gl {

GLTextureCache::GLTextureCache() {
    const unsigned char white[4] = {255, 255, 255, 255};
    _white = Upload(1, 1, white);
    std::vector<unsigned char> checker(8 * 8 * 4);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            // Squares of 2 by 2 pixels: x = 0, y = 0 is magenta, x = 2, y = 0 is black.
            const bool on = ((x / 2) + (y / 2)) % 2 == 0;
            unsigned char* p = &checker[static_cast<size_t>((y * 8 + x) * 4)];
            p[0] = on ? 255 : 0;
            p[1] = 0;
            p[2] = on ? 255 : 0;
            p[3] = 255;
        }
    }
    _missing = Upload(8, 8, checker.data());
}

GLTextureCache::~GLTextureCache() {
    // Going through _sizes deletes each name once, whereas _byPath can hold the checker's name
    // under several paths.
    for (const auto& [name, size] : _sizes) {
        glDeleteTextures(1, &name);
    }
}

unsigned GLTextureCache::Upload(int width, int height, const unsigned char* rgba) {
    unsigned name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    // The minifying filter below reads mip levels; without them the texture would be incomplete.
    glGenerateMipmap(GL_TEXTURE_2D);
    // The nearest mip level, not a blend of two: on a software rasteriser the blend cost a quarter of
    // the frame, and fog hides the step between levels.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    _sizes[name] = {width, height};
    return name;
}

unsigned GLTextureCache::Load(const std::string& path) {
    const std::string full = AssetPaths::Resolve(path);
    int w = 0, h = 0, channels = 0;
    // GL's first row is the bottom one.
    stbi_set_flip_vertically_on_load(1);
    // The final 4 makes stb_image deliver RGBA whatever the file holds, as Upload expects.
    unsigned char* pixels = stbi_load(full.c_str(), &w, &h, &channels, 4);
    if (!pixels) {
        Log::Warning("texture " + full + " cannot be read (" + stbi_failure_reason() + "); drawing a checker");
        return _missing;
    }
    const unsigned name = Upload(w, h, pixels);
    stbi_image_free(pixels);
    return name;
}

unsigned GLTextureCache::Get(const std::shared_ptr<const Texture>& shared) {
    if (!shared) {
        return _white;
    }
    const Texture& texture = *shared;
    if (texture.rgba.empty()) {
        return Get(texture.path);
    }
    if (auto it = _byTexture.find(&texture); it != _byTexture.end()) {
        // The address matches, but the entry counts only if it still refers to this very texture;
        // otherwise an earlier one lived there.
        if (it->second.first.lock() == shared) {
            return it->second.second;
        }
        glDeleteTextures(1, &it->second.second);
        // GL may hand a deleted name out again, so its size record must go with it.
        _sizes.erase(it->second.second);
        _byTexture.erase(it);
    }
    // The row copy below relies on this match: 2 by 3 pixels need exactly 24 bytes.
    if (texture.width <= 0 || texture.height <= 0 ||
        texture.rgba.size() != static_cast<size_t>(texture.width) * static_cast<size_t>(texture.height) * 4) {
        Log::Warning("texture " + texture.name + " has pixels that do not match its size; drawing a checker");
        return _missing;
    }
    // Rows come top first; flip them for GL.
    std::vector<unsigned char> flipped(texture.rgba.size());
    const size_t row = static_cast<size_t>(texture.width) * 4;
    for (int y = 0; y < texture.height; ++y) {
        std::copy_n(&texture.rgba[static_cast<size_t>(y) * row], row,
                    &flipped[static_cast<size_t>(texture.height - 1 - y) * row]);
    }
    const unsigned name = Upload(texture.width, texture.height, flipped.data());
    _byTexture[&texture] = {shared, name};
    return name;
}

unsigned GLTextureCache::Get(std::string_view path) {
    if (path.empty()) {
        return _white;
    }
    if (auto it = _byPath.find(path); it != _byPath.end()) {
        return it->second;
    }
    const unsigned name = Load(std::string(path));
    // A failed load is stored as well, so a bad path is read and warned about once, then keeps
    // giving the checker.
    _byPath.emplace(std::string(path), name);
    return name;
}

GLTextureCache::Size GLTextureCache::SizeOf(unsigned glName) const {
    auto it = _sizes.find(glName);
    // An unknown name gives a default Size. After a failed load the result is the checker's 8 by
    // 8.
    return it == _sizes.end() ? Size{} : it->second;
}

} // namespace engine::gl
