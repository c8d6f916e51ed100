/*
 * Turns shared engine meshes into GL meshes on demand and remembers them by address. Get converts
 * through ToVertices, which corrects mirrored texture coordinates with ReadForwards, then uploads
 * the result. Each entry holds a weak pointer, so the cache neither keeps a mesh alive nor
 * mistakes a new mesh at an old address for the former one.
 */
#include "engine/render/gl/GLMeshCache.h"

#include <cmath>
#include <glm/geometric.hpp>

namespace engine::gl {

void GLMeshCache::ToVertices(const Mesh& mesh, std::vector<SceneVertex>& out) {
    out.resize(mesh.positions.size());
    for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
        out[i].position = mesh.positions[i];
        out[i].normal = i < mesh.normals.size() ? mesh.normals[i] : glm::vec3(0, 1, 0);
        out[i].uv = i < mesh.uvs.size() ? mesh.uvs[i] : glm::vec2(0.0f);
    }
    ReadForwards(out, mesh.indices);
}

void GLMeshCache::ReadForwards(std::vector<SceneVertex>& vertices, const std::vector<std::uint32_t>& indices) {
    // Marks are gathered first and applied once per vertex at the end. Turning u over inside the
    // triangle loop would flip shared vertices repeatedly and upset the test for later triangles.
    // Where triangles disagree about a vertex, the last one decides.
    std::vector<signed char> flip(vertices.size(), 0);
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        const std::uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
        if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) {
            continue;
        }
        const glm::vec3 e1 = vertices[b].position - vertices[a].position;
        const glm::vec3 e2 = vertices[c].position - vertices[a].position;
        const glm::vec2 d1 = vertices[b].uv - vertices[a].uv;
        const glm::vec2 d2 = vertices[c].uv - vertices[a].uv;
        const float det = d1.x * d2.y - d2.x * d1.y;
        if (std::abs(det) < 1e-12f) {
            continue; // no texture laid on it
        }
        // The directions of growing u and v across the triangle.
        const glm::vec3 du = (e1 * d2.y - e2 * d1.y) / det;
        const glm::vec3 dv = (e2 * d1.x - e1 * d2.x) / det;
        const glm::vec3 n = vertices[a].normal + vertices[b].normal + vertices[c].normal;
        // Only the sign counts, so n needs no normalising. Corners (0,0,0), (1,0,0), (0,1,0) with
        // uvs (0,0), (1,0), (0,1) and normals +z give du = +x, dv = +y and a dot product of 3, so
        // u is negated.
        const signed char mark = glm::dot(glm::cross(du, dv), n) > 0.0f ? 1 : -1;
        flip[a] = flip[b] = flip[c] = mark;
    }
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        if (flip[i] > 0) {
            vertices[i].uv.x = -vertices[i].uv.x;
        }
    }
}

const GLMesh* GLMeshCache::Get(const std::shared_ptr<const Mesh>& mesh) {
    if (!mesh || mesh->indices.empty()) {
        return nullptr;
    }
    auto it = _meshes.find(mesh.get());
    if (it != _meshes.end() && it->second.first.lock() != mesh) {
        _meshes.erase(it); // the address was reused by another mesh
        it = _meshes.end();
    }
    if (it == _meshes.end()) {
        std::vector<SceneVertex> vertices;
        ToVertices(*mesh, vertices);
        GLMesh uploaded;
        uploaded.Upload(vertices, mesh->indices);
        it = _meshes.emplace(mesh.get(), std::make_pair(std::weak_ptr<const Mesh>(mesh), std::move(uploaded))).first;
    }
    return &it->second.second;
}

void GLMeshCache::Prune() {
    // Erasing an entry deletes its GL objects, so the context must be current here too.
    std::erase_if(_meshes, [](const auto& entry) { return entry.second.first.expired(); });
}

} // namespace engine::gl
