#include "engine/render/gl/GLMeshCache.h"

namespace engine::gl {

void GLMeshCache::ToVertices(const Mesh& mesh, std::vector<SceneVertex>& out) {
    out.resize(mesh.positions.size());
    for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
        out[i].position = mesh.positions[i];
        out[i].normal = i < mesh.normals.size() ? mesh.normals[i] : glm::vec3(0, 1, 0);
        out[i].uv = i < mesh.uvs.size() ? mesh.uvs[i] : glm::vec2(0.0f);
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
    std::erase_if(_meshes, [](const auto& entry) { return entry.second.first.expired(); });
}

} // namespace engine::gl
