#pragma once

#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "Picture.h"
#include "Shape.h"

namespace assetgen {

// Draws shapes into a picture in unit coordinates: (0, 0) is the top-left and (1, 1) the bottom-right
// corner of a square region of the picture. Edges are anti-aliased from the shape's distance; art is
// drawn into a larger picture and downsampled on top of that.
class Painter {
public:
    using Paint = std::function<glm::vec4(glm::vec2)>;

    // The unit square covers `size` pixels from `origin` (pixels).
    Painter(Picture& picture, glm::vec2 origin, float size);
    // The whole (square) picture.
    explicit Painter(Picture& picture);

    // Colours the inside of `shape` (straight alpha). `feather` (unit coordinates) softens the edge.
    void Fill(const Shape& shape, glm::vec4 colour, float feather = 0.0f);
    // Colours the inside of `shape` with a colour picked per point (unit coordinates).
    void Fill(const Shape& shape, const Paint& paint, float feather = 0.0f);
    // A line of `width` along the edge of `shape`.
    void Stroke(const Shape& shape, float width, glm::vec4 colour);

    // Pixels per unit.
    float scale() const { return _size; }

private:
    Picture& _picture;
    glm::vec2 _origin;
    float _size;
};

} // namespace assetgen
