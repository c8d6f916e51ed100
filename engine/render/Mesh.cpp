#include "engine/render/Mesh.h"

namespace engine {

std::shared_ptr<const Mesh> Mesh::Box(const glm::vec3& size, float uvScale) {
    auto mesh = std::make_shared<Mesh>();
    const glm::vec3 h = size * 0.5f;
    // Each face: normal, and the two axes spanning it (u, v) so that u x v = normal.
    struct Face {
        glm::vec3 n, u, v;
    };
    const Face faces[6] = {
        {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}}, {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}},
        {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}, {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
    };
    for (const Face& f : faces) {
        const auto base = static_cast<std::uint32_t>(mesh->positions.size());
        const float uLen = glm::dot(glm::abs(f.u), size);
        const float vLen = glm::dot(glm::abs(f.v), size);
        const glm::vec2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (const glm::vec2& c : corners) {
            mesh->positions.push_back(f.n * h + f.u * (c.x * glm::dot(glm::abs(f.u), h)) +
                                      f.v * (c.y * glm::dot(glm::abs(f.v), h)));
            mesh->normals.push_back(f.n);
            mesh->uvs.push_back({(c.x + 1) * 0.5f * uLen / uvScale, (c.y + 1) * 0.5f * vLen / uvScale});
        }
        for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) {
            mesh->indices.push_back(base + i);
        }
    }
    return mesh;
}

} // namespace engine
