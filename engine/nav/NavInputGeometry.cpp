#include "engine/nav/NavInputGeometry.h"

#include <glm/gtc/quaternion.hpp>

namespace engine {

void NavInputGeometry::AddBox(glm::vec3 center, glm::vec3 size, float yawDegrees) {
    AddBox(center, size, glm::angleAxis(glm::radians(yawDegrees), glm::vec3(0, 1, 0)));
}

void NavInputGeometry::AddBox(glm::vec3 center, glm::vec3 size, const glm::quat& turn) {
    const glm::vec3 h = size * 0.5f;
    const glm::vec3 x(1, 0, 0), y(0, 1, 0), z(0, 0, 1);
    // Each face: its normal n and tangents u, v with cross(u, v) = n, so that the corners
    // -u-v, u-v, u+v, -u+v run counter-clockwise seen from outside.
    const glm::vec3 faces[6][3] = {{x, y, z}, {-x, z, y}, {y, z, x}, {-y, x, z}, {z, x, y}, {-z, y, x}};
    for (const auto& f : faces) {
        const int base = static_cast<int>(vertices.size());
        const glm::vec3 n = f[0] * h, u = f[1] * h, v = f[2] * h;
        for (const glm::vec3& corner : {n - u - v, n + u - v, n + u + v, n - u + v}) {
            vertices.push_back(center + turn * corner);
        }
        triangles.push_back({base, base + 1, base + 2});
        triangles.push_back({base, base + 2, base + 3});
    }
}

} // namespace engine
