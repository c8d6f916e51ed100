#include "Painter.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

Painter::Painter(Picture& picture, glm::vec2 origin, float size) : _picture(picture), _origin(origin), _size(size) {}

Painter::Painter(Picture& picture) : Painter(picture, glm::vec2(0.0f), static_cast<float>(picture.width())) {}

void Painter::Fill(const Shape& shape, glm::vec4 colour, float feather) {
    Fill(
        shape, [colour](glm::vec2) { return colour; }, feather);
}

void Painter::Fill(const Shape& shape, const Paint& paint, float feather) {
    const float soft = std::max(1.0f, feather * _size);
    const glm::vec2 lo = _origin + shape.min() * _size - soft;
    const glm::vec2 hi = _origin + shape.max() * _size + soft;
    const int x0 = std::max(0, static_cast<int>(std::floor(lo.x)));
    const int y0 = std::max(0, static_cast<int>(std::floor(lo.y)));
    const int x1 = std::min(_picture.width() - 1, static_cast<int>(std::ceil(hi.x)));
    const int y1 = std::min(_picture.height() - 1, static_cast<int>(std::ceil(hi.y)));
    const auto unitOf = [&](float x, float y) { return (glm::vec2(x, y) - _origin) / _size; };
    // Distances change at most about one pixel per pixel, so one sample at a tile's centre tells when the
    // whole tile is outside (skipped) or deep inside (painted without asking the shape again). The
    // margin allows for the shapes whose distances are only close to true ones.
    constexpr int kTile = 8;
    const float margin = 1.5f * kTile * 0.7072f + soft;
    for (int ty = y0; ty <= y1; ty += kTile) {
        for (int tx = x0; tx <= x1; tx += kTile) {
            const int ex = std::min(tx + kTile, x1 + 1);
            const int ey = std::min(ty + kTile, y1 + 1);
            const float centre =
                shape(unitOf(0.5f * static_cast<float>(tx + ex), 0.5f * static_cast<float>(ty + ey))) * _size;
            if (centre > margin) {
                continue;
            }
            const bool inside = centre < -margin;
            for (int y = ty; y < ey; ++y) {
                for (int x = tx; x < ex; ++x) {
                    const glm::vec2 unit = unitOf(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
                    const float coverage = inside ? 1.0f : std::clamp(0.5f - shape(unit) * _size / soft, 0.0f, 1.0f);
                    if (coverage > 0.0f) {
                        _picture.Over(x, y, paint(unit), coverage);
                    }
                }
            }
        }
    }
}

void Painter::Stroke(const Shape& shape, float width, glm::vec4 colour) {
    Fill(shape.Outline(width), colour);
}

} // namespace assetgen
