#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <vector>

namespace engine::gl {

// The one vertex layout of the scene's lit geometry (attribute locations 0..4).
struct SceneVertex {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    glm::vec2 uv{0.0f};
    std::uint8_t color[4] = {255, 255, 255, 255};
    glm::vec3 light{0.0f}; // point light baked in (static geometry only)
};

// Indexed triangles in GL buffers (a vertex array, a vertex and an index buffer). Needs a current
// GL context while it lives; moved, not copied.
class GLMesh {
public:
    GLMesh() = default;
    ~GLMesh();
    GLMesh(GLMesh&& other) noexcept;
    GLMesh& operator=(GLMesh&& other) noexcept;
    GLMesh(const GLMesh&) = delete;
    GLMesh& operator=(const GLMesh&) = delete;

    // Replaces the contents; the buffers grow as needed and are reused otherwise.
    void Upload(const std::vector<SceneVertex>& vertices, const std::vector<std::uint32_t>& indices);
    // Replaces the indices only, in fresh storage (a draw still queued keeps the old ones).
    void SetIndices(const std::vector<std::uint32_t>& indices);
    void Bind() const;
    // Draws `count` indices from `first` (all of them by default); the mesh must be bound.
    void Draw(int first = 0, int count = -1) const;
    int indexCount() const { return _indexCount; }

private:
    void Release();

    unsigned _vao = 0;
    unsigned _vertexBuffer = 0;
    unsigned _indexBuffer = 0;
    int _indexCount = 0;
};

} // namespace engine::gl
