/*
 * Merges meshes that do not move into one world-space mesh with their point light baked into the
 * vertices. Sync compares this frame's draws and lights with what it tracked before and calls
 * Rebuild if the batch is out of date; Rebuild has Bake redo the entries whose vertices were
 * emptied and joins the lot, grouped by texture. Order then arranges the indices for the current
 * view, so it has to follow Sync. Empty vertices are the signal between these steps that an entry
 * needs baking.
 */
#include "engine/render/gl/StaticBatch.h"

#include "engine/render/gl/GLMeshCache.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>

namespace engine::gl {

// A mesh starts out in the batch and leaves it the first time its matrix changes. From then on it
// is handed back through moving, as pointers into draws, so draws must stay untouched while they
// are used.
void StaticBatch::Sync(const std::vector<MeshDraw>& draws, const std::vector<BakedLight>& lights,
                       std::vector<const MeshDraw*>& moving) {
    ++_frame;
    moving.clear();
    bool dirty = false;
    if (lights != _lights) {
        _lights = lights;
        for (auto& [key, t] : _tracked) {
            // Baked light is part of the vertices, so a changed light makes them all stale.
            t.vertices.clear();
        }
        dirty = true;
    }
    for (const MeshDraw& d : draws) {
        auto [it, added] = _tracked.try_emplace(d.key);
        Tracked& t = it->second;
        // Marks the entry as present this frame; entries with an older number are dropped further
        // down.
        t.seen = _frame;
        if (added) {
            t.mesh = d.mesh;
            t.world = d.world;
            t.color = d.color;
            t.texture = d.texture;
            dirty = true;
            continue;
        }
        // Exact comparison: the smallest change of position, turn or scale counts as moving. The
        // flag is not taken back while the entry lives, so a mesh that stops again does not cause
        // another rebuild.
        if (!t.moving && t.world != d.world) {
            t.moving = true;
            t.vertices = {};
            t.indices = {};
            dirty = true;
        }
        if (t.moving) {
            moving.push_back(&d);
            continue;
        }
        if (t.mesh != d.mesh || t.color != d.color || t.texture != d.texture) {
            t.mesh = d.mesh;
            t.color = d.color;
            t.texture = d.texture;
            t.vertices.clear();
            dirty = true;
        }
    }
    for (auto it = _tracked.begin(); it != _tracked.end();) {
        if (it->second.seen != _frame) {
            // Losing a moving mesh leaves the batch as it was, so only a batched one calls for a
            // rebuild.
            dirty |= !it->second.moving;
            it = _tracked.erase(it);
        } else {
            ++it;
        }
    }
    if (dirty) {
        Rebuild();
    }
}

// Turns one mesh into world-space vertices with colour and point light. Pairs of triangles that
// form a quad are cut into a grid, since light is stored per vertex and a lamp over the middle of
// a large wall would hardly show at its four corners.
void StaticBatch::Bake(Tracked& t) const {
    t.vertices.clear();
    t.indices.clear();
    const Mesh& m = *t.mesh;
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(t.world)));
    // A mirroring matrix turns the winding over; keep front faces front.
    const bool mirrored = glm::determinant(glm::mat3(t.world)) < 0.0f;
    SceneVertex plain;
    for (int c = 0; c < 4; ++c) {
        // Maps 0 to 1 onto 0 to 255 with rounding: 0.5 becomes 127.5 + 0.5, stored as 128.
        // Clamping first keeps brighter colours from overflowing the byte.
        plain.color[c] = static_cast<std::uint8_t>(glm::clamp(t.color[c], 0.0f, 1.0f) * 255.0f + 0.5f);
    }
    auto corner = [&](std::uint32_t i) {
        SceneVertex v = plain;
        v.position = glm::vec3(t.world * glm::vec4(m.positions[i], 1.0f));
        // Vertices without a normal, or with one of no length, point straight up; missing texture
        // coordinates become 0.
        const glm::vec3 n = i < m.normals.size() ? normalMatrix * m.normals[i] : glm::vec3(0, 1, 0);
        v.normal = glm::length(n) > 0.0f ? glm::normalize(n) : glm::vec3(0, 1, 0);
        v.uv = i < m.uvs.size() ? m.uvs[i] : glm::vec2(0.0f);
        return v;
    };
    auto triangle = [&](std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        t.indices.insert(t.indices.end(), {a, mirrored ? c : b, mirrored ? b : c});
    };
    const std::vector<std::uint32_t>& idx = m.indices;
    const std::uint32_t count = static_cast<std::uint32_t>(m.positions.size());
    std::size_t i = 0;
    // One or two indices left over at the end form no triangle and are ignored.
    while (i + 2 < idx.size()) {
        if (idx[i] >= count || idx[i + 1] >= count || idx[i + 2] >= count) {
            i += 3; // a broken index: skip the triangle rather than read past the mesh
            continue;
        }
        // (a, b, c), (a, c, d): a quad, cut into a grid of cells.
        const bool quad = i + 5 < idx.size() && idx[i + 3] == idx[i] && idx[i + 4] == idx[i + 2] && idx[i + 5] < count;
        if (!quad) {
            const auto base = static_cast<std::uint32_t>(t.vertices.size());
            for (int k = 0; k < 3; ++k) {
                t.vertices.push_back(corner(idx[i + static_cast<std::size_t>(k)]));
            }
            triangle(base, base + 1, base + 2);
            i += 3;
            continue;
        }
        const SceneVertex a = corner(idx[i]), b = corner(idx[i + 1]), c = corner(idx[i + 2]), d = corner(idx[i + 5]);
        // Rounds up so that no cell is longer than CELL: an edge of 2.5 cells gets 3. A
        // zero-length edge still gets 1, and the cap of 64 bounds the vertex count, at the price
        // of larger cells on very long edges.
        const int nu = std::clamp(static_cast<int>(std::ceil(glm::distance(a.position, b.position) / CELL)), 1, 64);
        const int nv = std::clamp(static_cast<int>(std::ceil(glm::distance(a.position, d.position) / CELL)), 1, 64);
        const auto base = static_cast<std::uint32_t>(t.vertices.size());
        for (int row = 0; row <= nv; ++row) {
            const float r = static_cast<float>(row) / static_cast<float>(nv);
            for (int col = 0; col <= nu; ++col) {
                const float s = static_cast<float>(col) / static_cast<float>(nu);
                // Weights of the four corners, which add up to 1: at s = 0, r = 0 only a counts,
                // and in the middle each counts 0.25.
                const float wa = (1 - s) * (1 - r), wb = s * (1 - r), wc = s * r, wd = (1 - s) * r;
                SceneVertex v = plain;
                v.position = a.position * wa + b.position * wb + c.position * wc + d.position * wd;
                const glm::vec3 n = a.normal * wa + b.normal * wb + c.normal * wc + d.normal * wd;
                // Corner normals that cancel each other out leave nothing to normalise, so a's is
                // used.
                v.normal = glm::length(n) > 0.0f ? glm::normalize(n) : a.normal;
                v.uv = a.uv * wa + b.uv * wb + c.uv * wc + d.uv * wd;
                t.vertices.push_back(v);
            }
        }
        // Vertices per row, one more than the cells. With nu = 3 the stride is 4, so row 1, column
        // 2 starts at base + 6 and gives the triangles 6, 7, 11 and 6, 11, 10.
        const auto stride = static_cast<std::uint32_t>(nu + 1);
        for (int row = 0; row < nv; ++row) {
            for (int col = 0; col < nu; ++col) {
                const std::uint32_t v00 =
                    base + static_cast<std::uint32_t>(row) * stride + static_cast<std::uint32_t>(col);
                triangle(v00, v00 + 1, v00 + stride + 1);
                triangle(v00, v00 + stride + 1, v00 + stride);
            }
        }
        i += 6;
    }
    GLMeshCache::ReadForwards(t.vertices, t.indices);
    // The same falloff as the shader's per-vertex lights.
    for (SceneVertex& v : t.vertices) {
        for (const BakedLight& l : _lights) {
            const glm::vec3 d = l.position - v.position;
            const float dist = glm::length(d);
            // Also keeps a light with range 0 from reaching the division below.
            if (dist >= l.range) {
                continue;
            }
            // At half the range the fall is 0.5, squared 0.25, so a surface facing the light gets
            // a quarter of its colour.
            const float fall = 1.0f - dist / l.range;
            v.light += l.color * (fall * fall * std::max(glm::dot(v.normal, d / std::max(dist, 1e-4f)), 0.0f));
        }
    }
}

void StaticBatch::Rebuild() {
    ++_rebuilds;
    _tracking.clear();
    for (auto& [key, t] : _tracked) {
        if (!t.moving && t.mesh) {
            _tracking.push_back(&t);
        }
    }
    // Puts equal textures side by side so that they merge into one range below and need a single
    // bind.
    std::sort(_tracking.begin(), _tracking.end(),
              [](const Tracked* a, const Tracked* b) { return a->texture < b->texture; });
    _vertices.clear();
    _indices.clear();
    _ranges.clear();
    for (Tracked* t : _tracking) {
        // Entries that have not changed keep their baked vertices and are simply copied again.
        if (t->vertices.empty()) {
            Bake(*t);
        }
        const auto base = static_cast<std::uint32_t>(_vertices.size());
        _vertices.insert(_vertices.end(), t->vertices.begin(), t->vertices.end());
        const int first = static_cast<int>(_indices.size());
        for (std::uint32_t index : t->indices) {
            // Indices count from the mesh's own first vertex, so they are shifted to its place in
            // the batch: with 100 vertices before it, index 2 becomes 102.
            _indices.push_back(base + index);
        }
        const int count = static_cast<int>(_indices.size()) - first;
        if (!_ranges.empty() && _ranges.back().texture == t->texture) {
            _ranges.back().count += count;
        } else {
            _ranges.push_back({t->texture, first, count});
        }
    }
    _batchedCount = static_cast<int>(_tracking.size());
    _mesh.Upload(_vertices, _indices);
    // Built from the same arrays as the upload, so its indices always refer to the vertices now on
    // the GPU.
    _order.Build(_vertices, _indices, _ranges);
}

void StaticBatch::Order(const glm::vec3& eye, const glm::mat4& viewProjection, const BatchOrder::Cone* cone,
                        float farthest) {
    // The vertices stay as they are; new indices are uploaded only when Update reports a change.
    if (_order.Update(eye, viewProjection, cone, farthest)) {
        _mesh.SetIndices(_order.indices());
    }
}

} // namespace engine::gl
