#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/Texture.h"

namespace engine::gl {

// GL textures for engine textures and for sprite/texture paths, made on first use and kept while the
// cache lives (a GL context must be current). A file that is missing or unreadable logs one warning
// and gives a magenta-and-black checker, so a missing picture shows instead of crashing.
class GLTextureCache {
public:
    GLTextureCache();
    ~GLTextureCache();
    GLTextureCache(const GLTextureCache&) = delete;
    GLTextureCache& operator=(const GLTextureCache&) = delete;

    // The GL name for a texture (its pixels if it has them, else its file through the asset paths).
    // nullptr gives White().
    unsigned Get(const std::shared_ptr<const Texture>& texture);
    // A path relative to the asset roots ("pictures/knob.png"), or absolute.
    unsigned Get(std::string_view path);
    // 1x1 white, for plain colours.
    unsigned White() const { return _white; }

    struct Size {
        int width = 0;
        int height = 0;
    };
    // Pixel size of a texture made by this cache (0x0 for unknown names).
    Size SizeOf(unsigned glName) const;

private:
    unsigned Upload(int width, int height, const unsigned char* rgba);
    unsigned Load(const std::string& path);

    unsigned _white = 0;
    unsigned _missing = 0;
    // Pixel textures by identity; the weak pointer tells a reused address from the same texture.
    std::map<const Texture*, std::pair<std::weak_ptr<const Texture>, unsigned>> _byTexture;
    std::map<std::string, unsigned, std::less<>> _byPath;
    std::map<unsigned, Size> _sizes;
};

} // namespace engine::gl
