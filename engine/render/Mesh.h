#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <vector>
#include <glm/geometric.hpp>

namespace engine {

// Triangles as plain data: what the renderer uploads and what the headless build keeps.
struct Mesh {
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uvs;
    std::vector<std::uint32_t> indices;

    // A box centred on the origin; uvs run one tile per `uvScale` metres so textures keep their size.
    static std::shared_ptr<const Mesh> Box(const glm::vec3& size, float uvScale = 1.0f);
    // An upright cylinder centred on the origin (a coin is a flat one turned on its side).
    static std::shared_ptr<const Mesh> Cylinder(float radius, float height, int segments = 24);
};

} // namespace engine
