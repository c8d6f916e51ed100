#pragma once

#include <cmath>
#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "engine/render/gl/GLMesh.h"

namespace engine::gl {

// Puts a static batch's triangles in front-to-back order for a camera and leaves out those outside
// its view. A software rasteriser pays for every pixel it shades; drawn nearest first, whatever lies
// behind a nearer wall fails the depth test before its shading is paid for. The triangles are
// grouped by texture (one draw each) and, inside a group, into columns of CHUNK x CHUNK metres on the
// ground; a whole column is kept or left out and is placed by its nearest point to the eye. Groups
// made of upright faces (walls) go first, flat ones (floors, ceilings), which hide little, after them.
// Given a cone of light (a torch), each group is split in two: the columns the cone may reach, then
// those it cannot, which can be drawn with a cheaper shader that leaves the cone out.
class BatchOrder {
public:
    static constexpr float CHUNK = 4.0f;

    struct Range {
        unsigned texture = 0;
        int first = 0;
        int count = 0;
        bool inCone = true; // the cone may light some of it
    };

    // A spot light's cone, as the lit shader draws it: no light at or past `range` or outside the
    // half angle whose cosine is `cosHalfAngle`.
    struct Cone {
        glm::vec3 apex{0.0f};
        glm::vec3 direction{0.0f, 0.0f, 1.0f}; // unit length
        float cosHalfAngle = 1.0f;
        float range = 0.0f;
    };
    // Whether the cone may light some point of the box (never wrong the other way).
    static bool MayReach(const Cone& cone, const glm::vec3& min, const glm::vec3& max);

    // Takes the batch as built: its vertices, its indices and their ranges, one per texture.
    // Indices past the vertices are dropped.
    void Build(const std::vector<SceneVertex>& vertices, const std::vector<std::uint32_t>& indices,
               const std::vector<Range>& ranges);
    // Orders the columns for a view; afterwards indices() holds the triangles to draw, ranges()
    // where each texture's begin, and it reports whether the order changed since the last call.
    // Columns whose nearest point is `farthest` or more from the eye are left out too (past the end of
    // the fog, where everything is the fog's colour anyway).
    bool Update(const glm::vec3& eye, const glm::mat4& viewProjection, const Cone* cone = nullptr,
                float farthest = INFINITY);

    const std::vector<std::uint32_t>& indices() const { return _indices; }
    const std::vector<Range>& ranges() const { return _ranges; }
    int chunkCount() const { return static_cast<int>(_chunks.size()); }
    int visibleChunks() const { return _visible; }

private:
    struct Chunk {
        glm::vec3 min{0.0f};
        glm::vec3 max{0.0f};
        int first = 0; // into _grouped
        int count = 0;
    };
    struct Group {
        unsigned texture = 0;
        int firstChunk = 0;
        int chunkCount = 0;
        float upright = 0.0f; // share of the area in faces that stand up
    };

    std::vector<std::uint32_t> _grouped; // the triangles, column by column
    std::vector<Chunk> _chunks;
    std::vector<Group> _groups;
    struct Key {
        bool outsideCone;
        float distance2;
        int chunk;
        bool operator<(const Key& o) const {
            return outsideCone != o.outsideCone ? o.outsideCone : distance2 < o.distance2;
        }
    };
    std::vector<Key> _sorting;
    std::vector<int> _order; // this view's chunks, as drawn
    std::vector<int> _lastOrder;
    std::vector<std::uint32_t> _indices;
    std::vector<Range> _ranges;
    int _visible = 0;
};

} // namespace engine::gl
