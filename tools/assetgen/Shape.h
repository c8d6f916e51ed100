#pragma once

#include <functional>
#include <glm/vec2.hpp>
#include <vector>

namespace assetgen {

// A filled 2D region as a signed distance (negative inside) with a bounding box, in the painter's unit
// coordinates. Distances of the curved and combined shapes are close to true distances near the edge,
// which is all the anti-aliasing needs. Polygons and polylines give only their box's distance at
// points more than 0.15 from it, so grow or outline them by less than 0.1.
class Shape {
public:
    using Distance = std::function<float(glm::vec2)>;

    Shape(glm::vec2 min, glm::vec2 max, Distance distance);

    static Shape Circle(glm::vec2 centre, float radius);
    static Shape Ellipse(glm::vec2 centre, glm::vec2 radii);
    // A box of half size `half` with corners rounded by `corner`, turned by `angle` radians.
    static Shape RoundBox(glm::vec2 centre, glm::vec2 half, float corner, float angle = 0.0f);
    static Shape Capsule(glm::vec2 a, glm::vec2 b, float radius);
    // A stroke through `points` whose thickness runs from `r0` at the first point to `r1` at the last.
    static Shape Polyline(const std::vector<glm::vec2>& points, float r0, float r1);
    // A closed polygon (either winding, may be concave).
    static Shape Polygon(std::vector<glm::vec2> points);
    // A star-shaped outline: `radius(angle)` from the centre, angle in radians from +x towards +y (down).
    // `maxRadius` bounds it.
    static Shape Polar(glm::vec2 centre, float maxRadius, std::function<float(float)> radius);
    // The half plane left of the line from a to b (y down: "left" is counter-clockwise on screen).
    static Shape HalfPlane(glm::vec2 a, glm::vec2 b);

    Shape operator|(const Shape& other) const; // union
    Shape operator&(const Shape& other) const; // intersection
    Shape operator-(const Shape& other) const; // this without other
    // Union that rounds the seams with a blend of width k.
    Shape Blend(const Shape& other, float k) const;
    Shape Grown(float by) const;
    // A band of `width` centred on the edge.
    Shape Outline(float width) const;
    Shape Moved(glm::vec2 by) const;

    float operator()(glm::vec2 p) const { return _distance(p); }
    glm::vec2 min() const { return _min; }
    glm::vec2 max() const { return _max; }

private:
    glm::vec2 _min;
    glm::vec2 _max;
    Distance _distance;
};

} // namespace assetgen
