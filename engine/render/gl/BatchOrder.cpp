/*
 * Groups a batch's triangles into columns once, then chooses and orders those columns for each
 * view. Build fills _grouped, _chunks and _groups, which Update only reads, so Build must run
 * first and again when the batch changes. Update drops columns by view planes and distance, splits
 * the rest by the cone, and lists them in _order with negative markers closing each half of a
 * group. Walking that list gives the ranges and, when it differs from _lastOrder, the new indices.
 */
#include "engine/render/gl/BatchOrder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/vec4.hpp>
#include <map>

namespace engine::gl {

namespace {

// The six planes of the view (inside: dot(plane, point) >= 0), from the combined matrix.
std::array<glm::vec4, 6> ViewPlanes(const glm::mat4& m) {
    // glm stores columns first, so a row is gathered across all four. GL keeps points with -w <= x
    // <= w, and likewise y and z, which gives the sums and differences below. The planes are not
    // normalised: only the sign of a result means anything.
    const glm::vec4 row0(m[0][0], m[1][0], m[2][0], m[3][0]);
    const glm::vec4 row1(m[0][1], m[1][1], m[2][1], m[3][1]);
    const glm::vec4 row2(m[0][2], m[1][2], m[2][2], m[3][2]);
    const glm::vec4 row3(m[0][3], m[1][3], m[2][3], m[3][3]);
    return {row3 + row0, row3 - row0, row3 + row1, row3 - row1, row3 + row2, row3 - row2};
}

bool OutsideView(const std::array<glm::vec4, 6>& planes, const glm::vec3& min, const glm::vec3& max) {
    for (const glm::vec4& p : planes) {
        // The box's corner furthest along the plane's normal.
        const glm::vec3 corner(p.x >= 0.0f ? max.x : min.x, p.y >= 0.0f ? max.y : min.y, p.z >= 0.0f ? max.z : min.z);
        // If even this corner is behind the plane, the whole box is. A box near a corner of the
        // view can pass all six tests and still be out of sight, which costs drawing but loses
        // nothing.
        if (p.x * corner.x + p.y * corner.y + p.z * corner.z + p.w < 0.0f) {
            return true;
        }
    }
    return false;
}

float Distance2(const glm::vec3& eye, const glm::vec3& min, const glm::vec3& max) {
    // The gap on each axis, zero where the eye lies within the box's extent. Eye x = 0 against
    // 3..7 gives max(3, -7) = 3.
    const glm::vec3 d = glm::max(glm::max(min - eye, eye - max), glm::vec3(0.0f));
    return glm::dot(d, d);
}

// Ends a group's columns in the cone (second = false) or out of it, in the order list.
int Marker(std::size_t group, bool second) {
    // Negative, so it can't be mistaken for a chunk index. Group 2's second marker is -1 - 5 = -6;
    // Update turns it back into 5, and 5 / 2 = 2 is the group, 5 % 2 = 1 the half.
    return -1 - static_cast<int>(group * 2 + (second ? 1 : 0));
}

} // namespace

void BatchOrder::Build(const std::vector<SceneVertex>& vertices, const std::vector<std::uint32_t>& indices,
                       const std::vector<Range>& ranges) {
    _grouped.clear();
    _chunks.clear();
    _groups.clear();
    // Forgetting the last order makes the next Update write indices afresh, even if its chunk
    // numbers happen to match the old batch's.
    _lastOrder.clear();
    _indices.clear();
    const auto vertexCount = static_cast<std::uint32_t>(vertices.size());
    for (const Range& r : ranges) {
        Group group;
        group.texture = r.texture;
        group.firstChunk = static_cast<int>(_chunks.size());
        // Column (x, z) -> its triangles' first indices.
        std::map<std::pair<int, int>, std::vector<std::size_t>> columns;
        float area = 0.0f, uprightArea = 0.0f;
        const auto start = static_cast<std::size_t>(std::max(r.first, 0));
        // Clamps the range to the index list; the loop's i + 2 test also drops an incomplete last
        // triangle.
        const std::size_t end = std::min(indices.size(), start + static_cast<std::size_t>(std::max(r.count, 0)));
        for (std::size_t i = start; i + 2 < end; i += 3) {
            if (indices[i] >= vertexCount || indices[i + 1] >= vertexCount || indices[i + 2] >= vertexCount) {
                continue;
            }
            const glm::vec3& a = vertices[indices[i]].position;
            const glm::vec3& b = vertices[indices[i + 1]].position;
            const glm::vec3& c = vertices[indices[i + 2]].position;
            const glm::vec3 cross = glm::cross(b - a, c - a);
            const float twice = glm::length(cross);
            // The cross product's length is twice the area; the factor cancels in the share below.
            area += twice;
            // The normal's y is under a half, so the face is tilted more than 60 degrees from the
            // ground. A 45 degree ramp, at about 0.71, counts as flat.
            if (twice > 0.0f && std::abs(cross.y) < 0.5f * twice) {
                uprightArea += twice;
            }
            const glm::vec3 centre = (a + b + c) / 3.0f;
            // Floor, not a plain cast, keeps columns equal in size across zero: x = -1 falls in
            // column -1 and x = 1 in column 0. A triangle goes whole into its centre's column and
            // may stick out of it, so the bounds below come from the vertices.
            columns[{static_cast<int>(std::floor(centre.x / CHUNK)), static_cast<int>(std::floor(centre.z / CHUNK))}]
                .push_back(i);
        }
        for (const auto& [column, triangles] : columns) {
            Chunk chunk;
            chunk.first = static_cast<int>(_grouped.size());
            // Inverted bounds, so the first vertex sets both ends.
            chunk.min = glm::vec3(INFINITY);
            chunk.max = glm::vec3(-INFINITY);
            for (const std::size_t i : triangles) {
                for (std::size_t k = 0; k < 3; ++k) {
                    const glm::vec3& p = vertices[indices[i + k]].position;
                    chunk.min = glm::min(chunk.min, p);
                    chunk.max = glm::max(chunk.max, p);
                    _grouped.push_back(indices[i + k]);
                }
            }
            chunk.count = static_cast<int>(_grouped.size()) - chunk.first;
            _chunks.push_back(chunk);
        }
        group.chunkCount = static_cast<int>(_chunks.size()) - group.firstChunk;
        group.upright = area > 0.0f ? uprightArea / area : 0.0f;
        if (group.chunkCount > 0) {
            _groups.push_back(group);
        }
    }
    // Markers hold positions in _groups, so the sort has to be finished before Update uses them.
    // Being stable, it leaves groups with equal shares in the order of the input ranges.
    std::stable_sort(_groups.begin(), _groups.end(),
                     [](const Group& a, const Group& b) { return a.upright > b.upright; });
}

bool BatchOrder::MayReach(const Cone& cone, const glm::vec3& min, const glm::vec3& max) {
    if (cone.range <= 0.0f || Distance2(cone.apex, min, max) >= cone.range * cone.range) {
        return false;
    }
    // The box's bounding sphere against the cone widened by the angle the sphere fills.
    const glm::vec3 centre = (min + max) * 0.5f;
    const float radius = glm::length(max - min) * 0.5f;
    const glm::vec3 v = centre - cone.apex;
    const float distance = glm::length(v);
    // The apex is inside the sphere, so no direction can be ruled out. Returning here also keeps
    // the division below away from zero and the asin argument under 1.
    if (distance <= radius) {
        return true;
    }
    // Rounding can push a cosine just past 1, where acos gives NaN.
    const float half = std::acos(std::clamp(cone.cosHalfAngle, -1.0f, 1.0f));
    // With a 25 degree half angle, radius 1 and distance 2, the sphere fills 30 degrees to each
    // side, so its centre may be up to 55 degrees off the axis.
    const float widened = half + std::asin(radius / distance);
    // Past 180 degrees the cosine rises again and the test below would wrongly reject boxes.
    if (widened >= 3.14159f) {
        return true;
    }
    // A little more than the exact bound, for rounding.
    return glm::dot(v, cone.direction) >= distance * std::cos(widened) - 1e-3f * distance;
}

bool BatchOrder::Update(const glm::vec3& eye, const glm::mat4& viewProjection, const Cone* cone, float farthest) {
    const float farthest2 = farthest * farthest;
    const std::array<glm::vec4, 6> planes = ViewPlanes(viewProjection);
    _order.clear();
    _ranges.clear();
    _visible = 0;
    for (std::size_t gi = 0; gi < _groups.size(); ++gi) {
        const Group& g = _groups[gi];
        _sorting.clear();
        for (int c = g.firstChunk; c < g.firstChunk + g.chunkCount; ++c) {
            const Chunk& chunk = _chunks[static_cast<std::size_t>(c)];
            if (OutsideView(planes, chunk.min, chunk.max)) {
                continue;
            }
            const float distance2 = Distance2(eye, chunk.min, chunk.max);
            if (distance2 < farthest2) {
                // With no cone every column goes in the first half, so its ranges come out with
                // inCone true.
                const bool outside = cone && !MayReach(*cone, chunk.min, chunk.max);
                _sorting.push_back({outside, distance2, c});
            }
        }
        // Columns the cone may reach come first, and within each half the nearest come first.
        std::sort(_sorting.begin(), _sorting.end());
        _visible += static_cast<int>(_sorting.size());
        // Each group's columns in the cone, a marker, the others, a marker.
        bool outside = false;
        for (const Key& k : _sorting) {
            if (k.outsideCone && !outside) {
                _order.push_back(Marker(gi, false));
                outside = true;
            }
            _order.push_back(k.chunk);
        }
        // Each group must end with both markers, even when nothing was outside the cone or nothing
        // was visible; the walk below relies on them to close its runs.
        if (!outside) {
            _order.push_back(Marker(gi, false));
        }
        _order.push_back(Marker(gi, true));
    }
    // Markers are compared too, so a column that only moves from one half to the other counts as a
    // change.
    const bool changed = _order != _lastOrder;
    if (changed) {
        _indices.clear();
    }
    int first = 0, count = 0;
    for (const int c : _order) {
        if (c < 0) {
            const int marker = -1 - c;
            // Empty halves give no range. Columns of 30 and 12 indices in the cone and one of 6
            // outside give {first 0, count 42} and {first 42, count 6}.
            if (count > 0) {
                _ranges.push_back(
                    {_groups[static_cast<std::size_t>(marker / 2)].texture, first, count, marker % 2 == 0});
            }
            first += count;
            count = 0;
            continue;
        }
        const Chunk& chunk = _chunks[static_cast<std::size_t>(c)];
        if (changed) {
            _indices.insert(_indices.end(), _grouped.begin() + chunk.first,
                            _grouped.begin() + chunk.first + chunk.count);
        }
        count += chunk.count;
    }
    if (changed) {
        // Keeps this order for the next comparison; the old list's storage is reused once _order
        // is cleared.
        std::swap(_order, _lastOrder);
    }
    return changed;
}

} // namespace engine::gl
