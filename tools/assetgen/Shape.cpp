/*
 * Describes 2D regions as functions from a point to a signed distance, each paired with a bounding
 * box. The factories build basic functions, and the operators wrap copies of their operands'
 * functions in a new one, so a combined shape does not depend on the lifetime of its parts, and
 * one query runs through the whole nest. Evaluating a shape does not consult the stored box, so
 * each operation must work out a box that still encloses its result.
 */
#include "Shape.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <limits>
#include <utility>

namespace assetgen {
namespace {

// Stands in for infinity as the starting value of box searches and as the half plane's extent, so
// coordinates must stay far below it.
constexpr float kFar = 1.0e4f;

// Projects p onto the segment and clamps to its ends, leaving the position in `t` (0 at a, 1 at b)
// for callers that taper. With a = (0,0), b = (2,0) and p = (3,1), t is 1 and the distance 1.41. A
// segment of no length gives t = 0 instead of dividing by zero.
float SegmentDistance(glm::vec2 p, glm::vec2 a, glm::vec2 b, float& t) {
    const glm::vec2 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    t = len2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return glm::length(p - (a + ab * t));
}

// Distance to a box, a lower bound of the distance to anything inside it. Points well away from a
// polygon's box take it instead of walking every edge.
float BoxDistance(glm::vec2 p, glm::vec2 lo, glm::vec2 hi) {
    return glm::length(glm::max(glm::max(lo - p, p - hi), glm::vec2(0.0f)));
}

// Beyond this the box distance replaces the exact one, which limits growing: a point 0.16 from the
// box, grown by 0.2, would count as inside however far the real edge is.
constexpr float kEarlyOut = 0.15f;

} // namespace

Shape::Shape(glm::vec2 min, glm::vec2 max, Distance distance) : _min(min), _max(max), _distance(std::move(distance)) {}

Shape Shape::Circle(glm::vec2 centre, float radius) {
    return Shape(centre - radius, centre + radius, [=](glm::vec2 p) { return glm::length(p - centre) - radius; });
}

Shape Shape::Ellipse(glm::vec2 centre, glm::vec2 radii) {
    return Shape(centre - radii, centre + radii, [=](glm::vec2 p) {
        const glm::vec2 q = p - centre;
        // k0 is 1 on the edge, and k1 turns that ratio into a length. For radii (2,1) and p =
        // (4,0), k0 = 2 and k1 = 1, giving 2, the true distance.
        const float k0 = glm::length(q / radii);
        const float k1 = glm::length(q / (radii * radii));
        // At the centre both lengths are zero and the formula would divide zero by zero; the
        // nearest edge there is the smaller radius away.
        if (k1 < 1.0e-6f) {
            return -std::min(radii.x, radii.y);
        }
        return k0 * (k0 - 1.0f) / k1;
    });
}

Shape Shape::RoundBox(glm::vec2 centre, glm::vec2 half, float corner, float angle) {
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    // Half the diagonal covers the box at any angle, at the price of a looser bound.
    const float reach = glm::length(half);
    return Shape(centre - reach, centre + reach, [=](glm::vec2 p) {
        const glm::vec2 d = p - centre;
        const glm::vec2 local(c * d.x + s * d.y, -s * d.x + c * d.y);
        // Folds the four quadrants into one and shrinks the box by the corner radius, which the
        // next line adds back as rounding. Half size (1, 0.5), corner 0.1 and local (1.2, 0) give
        // q = (0.3, -0.4) and a distance of 0.2.
        const glm::vec2 q = glm::abs(local) - half + corner;
        return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - corner;
    });
}

Shape Shape::Capsule(glm::vec2 a, glm::vec2 b, float radius) {
    return Polyline({a, b}, radius, radius);
}

Shape Shape::Polyline(const std::vector<glm::vec2>& points, float r0, float r1) {
    glm::vec2 lo(kFar);
    glm::vec2 hi(-kFar);
    std::vector<float> along(points.size(), 0.0f);
    for (std::size_t i = 0; i < points.size(); ++i) {
        lo = glm::min(lo, points[i]);
        hi = glm::max(hi, points[i]);
        if (i > 0) {
            along[i] = along[i - 1] + glm::length(points[i] - points[i - 1]);
        }
    }
    // `points` must not be empty, since back() needs an element. The floor avoids dividing by zero
    // when all points coincide.
    const float total = std::max(along.back(), 1.0e-6f);
    const float reach = std::max(r0, r1);
    return Shape(lo - reach, hi + reach, [=](glm::vec2 p) {
        const float away = BoxDistance(p, lo - reach, hi + reach);
        if (away > kEarlyOut) {
            return away;
        }
        float best = kFar;
        for (std::size_t i = 0; i + 1 < points.size(); ++i) {
            float t = 0.0f;
            const float d = SegmentDistance(p, points[i], points[i + 1], t);
            // The taper follows length, not point count. With segments of 1 and 3, halfway along
            // the second is u = 2.5 / 4 = 0.625, so radii 0.4 to 0.2 give 0.275 there.
            const float u = (along[i] + t * (along[i + 1] - along[i])) / total;
            best = std::min(best, d - (r0 + (r1 - r0) * u));
        }
        // One point has no segments, so the loop leaves `best` untouched and the stroke becomes a
        // disc.
        if (points.size() == 1) {
            best = glm::length(p - points[0]) - r0;
        }
        return best;
    });
}

Shape Shape::Polygon(std::vector<glm::vec2> points) {
    glm::vec2 lo(kFar);
    glm::vec2 hi(-kFar);
    for (const glm::vec2& v : points) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    return Shape(lo, hi, [points = std::move(points), lo, hi](glm::vec2 p) {
        const float away = BoxDistance(p, lo, hi);
        if (away > kEarlyOut) {
            return away;
        }
        float best = std::numeric_limits<float>::max();
        bool inside = false;
        const std::size_t n = points.size();
        // j starts at the last point, so the closing edge is included without repeating the first
        // point.
        for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
            const glm::vec2 a = points[j];
            const glm::vec2 b = points[i];
            float t = 0.0f;
            best = std::min(best, SegmentDistance(p, a, b, t));
            // Counts edges crossed by a ray towards +x; an odd count means inside. Comparing both
            // ends with the same strict test counts a shared vertex once and skips level edges, so
            // the division never meets a zero height.
            if ((b.y > p.y) != (a.y > p.y) && p.x < (a.x - b.x) * (p.y - b.y) / (a.y - b.y) + b.x) {
                inside = !inside;
            }
        }
        return inside ? -best : best;
    });
}

Shape Shape::Polar(glm::vec2 centre, float maxRadius, std::function<float(float)> radius) {
    return Shape(centre - maxRadius, centre + maxRadius, [=](glm::vec2 p) {
        const glm::vec2 d = p - centre;
        const float r = glm::length(d);
        // atan2 gives -pi to pi, so `radius` should agree at both ends or the outline jumps on the
        // -x side.
        const float edge = radius(std::atan2(d.y, d.x));
        // Steep outlines stretch distances; the factor keeps the edge band about a pixel wide.
        return (r - edge) * 0.9f;
    });
}

Shape Shape::HalfPlane(glm::vec2 a, glm::vec2 b) {
    // a and b must differ, as a zero vector has no direction. From (0,0) to (1,0) the distance
    // comes out as p.y, so points above the line are inside.
    const glm::vec2 dir = glm::normalize(b - a);
    const glm::vec2 normal(dir.y, -dir.x);
    return Shape(glm::vec2(-kFar), glm::vec2(kFar), [=](glm::vec2 p) { return -glm::dot(p - a, normal); });
}

Shape Shape::operator|(const Shape& other) const {
    return Shape(glm::min(_min, other._min), glm::max(_max, other._max),
                 [a = _distance, b = other._distance](glm::vec2 p) { return std::min(a(p), b(p)); });
}

Shape Shape::operator&(const Shape& other) const {
    // If the two boxes do not overlap, min ends up greater than max in the resulting box.
    return Shape(glm::max(_min, other._min), glm::min(_max, other._max),
                 [a = _distance, b = other._distance](glm::vec2 p) { return std::max(a(p), b(p)); });
}

Shape Shape::operator-(const Shape& other) const {
    return Shape(_min, _max, [a = _distance, b = other._distance](glm::vec2 p) { return std::max(a(p), -b(p)); });
}

Shape Shape::Blend(const Shape& other, float k) const {
    return Shape(glm::min(_min, other._min) - k, glm::max(_max, other._max) + k,
                 [a = _distance, b = other._distance, k](glm::vec2 p) {
                     const float da = a(p);
                     const float db = b(p);
                     // h is the weight of this shape: 1 when it is nearer by k or more, 0.5 when
                     // both are equal. There the result drops by k / 4, so with k = 0.2 two
                     // distances of 0.03 become -0.02 and the seam fills. k must be above zero.
                     const float h = std::clamp(0.5f + 0.5f * (db - da) / k, 0.0f, 1.0f);
                     return db + (da - db) * h - k * h * (1.0f - h);
                 });
}

Shape Shape::Grown(float by) const {
    return Shape(_min - by, _max + by, [a = _distance, by](glm::vec2 p) { return a(p) - by; });
}

Shape Shape::Outline(float width) const {
    const float half = width * 0.5f;
    return Shape(_min - half, _max + half, [a = _distance, half](glm::vec2 p) { return std::abs(a(p)) - half; });
}

Shape Shape::Moved(glm::vec2 by) const {
    return Shape(_min + by, _max + by, [a = _distance, by](glm::vec2 p) { return a(p - by); });
}

} // namespace assetgen
