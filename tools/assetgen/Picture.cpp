/*
 * Stores pixels with colour already multiplied by alpha, so blending and averaging are plain
 * weighted sums. Straight colours are converted on the way in, and Rgba8 divides the alpha out
 * again for export.
 */
#include "Picture.h"

#include <algorithm>
#include <cmath>

namespace assetgen {
namespace {

// Clamps before the cast, since dividing by alpha can push a colour slightly above 1.
std::uint8_t Byte(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

} // namespace

Picture::Picture(int width, int height, glm::vec4 fill)
    : _width(width), _height(height),
      _pixels(static_cast<std::size_t>(width) * height, glm::vec4(glm::vec3(fill) * fill.a, fill.a)) {}

void Picture::Set(int x, int y, glm::vec4 straight) {
    At(x, y) = glm::vec4(glm::vec3(straight) * straight.a, straight.a);
}

// Coverage scales alpha: opaque white at 0.5 over opaque black gives mid grey that is still
// opaque.
void Picture::Over(int x, int y, glm::vec4 straight, float coverage) {
    const float a = straight.a * coverage;
    glm::vec4& dst = At(x, y);
    dst = glm::vec4(glm::vec3(straight) * a, a) + dst * (1.0f - a);
}

// The offset may be negative; whatever falls outside this picture is clipped.
void Picture::Over(const Picture& top, int x, int y) {
    for (int ty = 0; ty < top._height; ++ty) {
        for (int tx = 0; tx < top._width; ++tx) {
            const int px = x + tx;
            const int py = y + ty;
            if (px < 0 || py < 0 || px >= _width || py >= _height) {
                continue;
            }
            const glm::vec4 src = top.At(tx, ty);
            glm::vec4& dst = At(px, py);
            dst = src + dst * (1.0f - src.a);
        }
    }
}

// Transparent pixels add no colour to the average: one opaque red and three clear pixels give red
// at a quarter alpha, not a darkened red. Integer division drops leftover edges, so width 10 by
// factor 4 gives 2 columns.
Picture Picture::Downsampled(int factor) const {
    Picture out(_width / factor, _height / factor);
    const float scale = 1.0f / static_cast<float>(factor * factor);
    for (int y = 0; y < out._height; ++y) {
        for (int x = 0; x < out._width; ++x) {
            glm::vec4 sum(0.0f);
            for (int sy = 0; sy < factor; ++sy) {
                for (int sx = 0; sx < factor; ++sx) {
                    sum += At(x * factor + sx, y * factor + sy);
                }
            }
            out.At(x, y) = sum * scale;
        }
    }
    return out;
}

std::vector<std::uint8_t> Picture::Rgba8() const {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(_pixels.size() * 4);
    for (const glm::vec4& p : _pixels) {
        // The test below uses the rounded alpha, so 0.001 also counts as fully transparent.
        const std::uint8_t a = Byte(p.a);
        // Fully transparent pixels get black so the files do not carry invisible leftovers.
        const float inv = a == 0 ? 0.0f : 1.0f / p.a;
        bytes.push_back(Byte(p.r * inv));
        bytes.push_back(Byte(p.g * inv));
        bytes.push_back(Byte(p.b * inv));
        bytes.push_back(a);
    }
    return bytes;
}

std::vector<std::uint8_t> Picture::Mask8() const {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(_pixels.size() * 4);
    for (const glm::vec4& p : _pixels) {
        // Only alpha matters here, and the mask itself is written opaque.
        const std::uint8_t v = p.a >= 0.5f ? 255 : 0;
        bytes.insert(bytes.end(), {v, v, v, 255});
    }
    return bytes;
}

} // namespace assetgen
