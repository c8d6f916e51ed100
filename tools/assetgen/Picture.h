#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

namespace assetgen {

// An RGBA picture in floating point with premultiplied alpha, so compositing and downsampling stay
// exact; converted to 8-bit straight alpha only when written.
class Picture {
public:
    Picture(int width, int height, glm::vec4 fill = glm::vec4(0.0f));

    int width() const { return _width; }
    int height() const { return _height; }

    // Premultiplied colour of a pixel; x and y must lie inside.
    glm::vec4& At(int x, int y) { return _pixels[static_cast<std::size_t>(y) * _width + x]; }
    const glm::vec4& At(int x, int y) const { return _pixels[static_cast<std::size_t>(y) * _width + x]; }
    // Stores a straight-alpha colour.
    void Set(int x, int y, glm::vec4 straight);
    // Lays a straight-alpha colour over the pixel, scaled by `coverage` (0..1).
    void Over(int x, int y, glm::vec4 straight, float coverage);
    // Lays `top` over this picture with its top-left corner at (x, y).
    void Over(const Picture& top, int x, int y);

    // The average of each factor x factor block; the size must divide by the factor.
    Picture Downsampled(int factor) const;
    // 8-bit straight-alpha RGBA, rows top first.
    std::vector<std::uint8_t> Rgba8() const;
    // Opaque white where alpha is at least half, opaque black elsewhere.
    std::vector<std::uint8_t> Mask8() const;

private:
    int _width;
    int _height;
    std::vector<glm::vec4> _pixels;
};

} // namespace assetgen
