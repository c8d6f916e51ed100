#pragma once

#include <memory>
#include <unordered_map>
#include <utility>

#include "engine/render/Mesh.h"
#include "engine/render/gl/GLMesh.h"

namespace engine::gl {

// GL copies of engine meshes, uploaded on first use and kept while the mesh lives (a GL context
// must be current). Meshes are immutable once shared, so a copy never goes stale.
class GLMeshCache {
public:
    // Null for a null or empty mesh.
    const GLMesh* Get(const std::shared_ptr<const Mesh>& mesh);
    // Drops the copies of meshes that no longer exist.
    void Prune();
    int size() const { return static_cast<int>(_meshes.size()); }

    // The mesh's vertices in the scene layout, white, with ReadForwards applied.
    static void ToVertices(const Mesh& mesh, std::vector<SceneVertex>& out);
    // The screen mirrors the world (see Camera::ViewMatrix), so a face whose (u, v) turn the same way
    // as its normal (u x v along it) would show its picture mirrored; such faces get u turned over
    // (textures repeat, so -u and 1 - u agree). Faces laid out the other way already read right.
    static void ReadForwards(std::vector<SceneVertex>& vertices, const std::vector<std::uint32_t>& indices);

private:
    std::unordered_map<const Mesh*, std::pair<std::weak_ptr<const Mesh>, GLMesh>> _meshes;
};

} // namespace engine::gl
