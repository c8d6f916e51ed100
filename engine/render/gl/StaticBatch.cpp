#include "engine/render/gl/StaticBatch.h"

#include <algorithm>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>

namespace engine::gl {

void StaticBatch::Sync(const std::vector<MeshDraw>& draws, std::vector<const MeshDraw*>& moving) {
    ++_frame;
    moving.clear();
    bool dirty = false;
    for (const MeshDraw& d : draws) {
        auto [it, added] = _tracked.try_emplace(d.key);
        Tracked& t = it->second;
        if (added) {
            t = Tracked{d.mesh, d.world, d.color, d.texture, _frame, false};
            dirty = true;
            continue;
        }
        t.seen = _frame;
        if (!t.moving && t.world != d.world) {
            t.moving = true;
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
            dirty = true;
        }
    }
    for (auto it = _tracked.begin(); it != _tracked.end();) {
        if (it->second.seen != _frame) {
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

void StaticBatch::Rebuild() {
    ++_rebuilds;
    _order.clear();
    for (const auto& [key, t] : _tracked) {
        if (!t.moving && t.mesh) {
            _order.push_back(&t);
        }
    }
    std::sort(_order.begin(), _order.end(), [](const Tracked* a, const Tracked* b) { return a->texture < b->texture; });
    _vertices.clear();
    _indices.clear();
    _ranges.clear();
    for (const Tracked* t : _order) {
        const Mesh& m = *t->mesh;
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(t->world)));
        // A mirroring matrix turns the winding over; keep front faces front.
        const bool mirrored = glm::determinant(glm::mat3(t->world)) < 0.0f;
        const auto base = static_cast<std::uint32_t>(_vertices.size());
        std::uint8_t color[4];
        for (int c = 0; c < 4; ++c) {
            color[c] = static_cast<std::uint8_t>(glm::clamp(t->color[c], 0.0f, 1.0f) * 255.0f + 0.5f);
        }
        for (std::size_t i = 0; i < m.positions.size(); ++i) {
            SceneVertex v;
            v.position = glm::vec3(t->world * glm::vec4(m.positions[i], 1.0f));
            const glm::vec3 n = i < m.normals.size() ? normalMatrix * m.normals[i] : glm::vec3(0, 1, 0);
            v.normal = glm::length(n) > 0.0f ? glm::normalize(n) : n;
            v.uv = i < m.uvs.size() ? m.uvs[i] : glm::vec2(0.0f);
            std::copy(color, color + 4, v.color);
            _vertices.push_back(v);
        }
        const int first = static_cast<int>(_indices.size());
        for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
            _indices.push_back(base + m.indices[i]);
            _indices.push_back(base + m.indices[mirrored ? i + 2 : i + 1]);
            _indices.push_back(base + m.indices[mirrored ? i + 1 : i + 2]);
        }
        const int count = static_cast<int>(_indices.size()) - first;
        if (!_ranges.empty() && _ranges.back().texture == t->texture) {
            _ranges.back().count += count;
        } else {
            _ranges.push_back({t->texture, first, count});
        }
    }
    _batchedCount = static_cast<int>(_order.size());
    _mesh.Upload(_vertices, _indices);
}

} // namespace engine::gl
