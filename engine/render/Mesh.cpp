/*
 * Builds box and cylinder meshes as indexed triangles, with positions, normals and uvs kept
 * parallel: one entry in each per vertex. Vertices are repeated wherever faces meet at a hard
 * edge, since each side needs its own normal there. Triangles are wound so that the cross product
 * of their edges, taken in index order, points outwards; new shapes must match this or culling
 * will treat them differently.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <cmath>

namespace engine {

std::shared_ptr<const Mesh> Mesh::Box(const glm::vec3& size, float uvScale) {
    auto mesh = std::make_shared<Mesh>();
    const glm::vec3 h = size * 0.5f;
    // Each face: normal, and the two axes spanning it (u, v) so that u x v = normal.
    struct Face {
        // The order of u and v matters: swapping them would turn the face's winding inwards.
        glm::vec3 n, u, v;
    };
    const Face faces[6] = {
        {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}}, {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}},
        {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}, {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
    };
    for (const Face& f : faces) {
        // Taken before the face's four vertices are added, so the indices 0 to 3 below are offsets
        // from it.
        const auto base = static_cast<std::uint32_t>(mesh->positions.size());
        // The absolute axis picks out one component of size. For size (4, 2, 1) the +x face has
        // uLen 1 and vLen 2, so its uvs reach (1, 2) at uvScale 1 and (0.5, 1) at uvScale 2.
        // uvScale must not be zero.
        const float uLen = glm::dot(glm::abs(f.u), size);
        const float vLen = glm::dot(glm::abs(f.v), size);
        const glm::vec2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (const glm::vec2& c : corners) {
            mesh->positions.push_back(f.n * h + f.u * (c.x * glm::dot(glm::abs(f.u), h)) +
                                      f.v * (c.y * glm::dot(glm::abs(f.v), h)));
            mesh->normals.push_back(f.n);
            mesh->uvs.push_back({(c.x + 1) * 0.5f * uLen / uvScale, (c.y + 1) * 0.5f * vLen / uvScale});
        }
        // Two triangles share the diagonal from corner 0 to corner 2, giving 24 vertices and 36
        // indices for the whole box.
        for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) {
            mesh->indices.push_back(base + i);
        }
    }
    return mesh;
}

} // namespace engine

namespace engine {

std::shared_ptr<const Mesh> Mesh::Cylinder(float radius, float height, int segments) {
    auto mesh = std::make_shared<Mesh>();
    // Fewer than three segments would enclose no volume.
    segments = std::max(segments, 3);
    const float h = height * 0.5f;
    // Adds to all three arrays together, which keeps them parallel, and returns the new vertex's
    // index.
    auto push = [&](glm::vec3 p, glm::vec3 n, glm::vec2 uv) {
        mesh->positions.push_back(p);
        mesh->normals.push_back(n);
        mesh->uvs.push_back(uv);
        return static_cast<std::uint32_t>(mesh->positions.size() - 1);
    };
    // Side: a quad per segment with its own outward normals.
    for (int i = 0; i < segments; ++i) {
        const float a0 = 6.2831853f * static_cast<float>(i) / static_cast<float>(segments);
        const float a1 = 6.2831853f * static_cast<float>(i + 1) / static_cast<float>(segments);
        const glm::vec3 d0(std::cos(a0), 0, std::sin(a0)), d1(std::cos(a1), 0, std::sin(a1));
        const float u0 = static_cast<float>(i) / static_cast<float>(segments);
        const float u1 = static_cast<float>(i + 1) / static_cast<float>(segments);
        // Neighbouring quads repeat the vertices on their shared edge with equal normals, so the
        // side shades smoothly. The repeat also lets the last quad end at u = 1 while the first
        // starts at 0; a shared vertex would squeeze the whole picture backwards into the last
        // segment.
        const auto b0 = push(d0 * radius + glm::vec3(0, -h, 0), d0, {u0, 0});
        const auto b1 = push(d1 * radius + glm::vec3(0, -h, 0), d1, {u1, 0});
        const auto t1 = push(d1 * radius + glm::vec3(0, h, 0), d1, {u1, 1});
        const auto t0 = push(d0 * radius + glm::vec3(0, h, 0), d0, {u0, 1});
        mesh->indices.insert(mesh->indices.end(), {b0, t1, b1, b0, t0, t1});
    }
    // Caps: fans around a centre vertex.
    for (float side : {1.0f, -1.0f}) {
        const glm::vec3 n(0, side, 0);
        const auto centre = push(glm::vec3(0, side * h, 0), n, {0.5f, 0.5f});
        for (int i = 0; i < segments; ++i) {
            const float a0 = 6.2831853f * static_cast<float>(i) / static_cast<float>(segments);
            const float a1 = 6.2831853f * static_cast<float>(i + 1) / static_cast<float>(segments);
            // Rim vertices are added again because the cap's normal is vertical, while the side's
            // is horizontal. The uvs trace a circle inside the unit square.
            const auto p0 = push(glm::vec3(std::cos(a0) * radius, side * h, std::sin(a0) * radius), n,
                                 {0.5f + 0.5f * std::cos(a0), 0.5f + 0.5f * std::sin(a0)});
            const auto p1 = push(glm::vec3(std::cos(a1) * radius, side * h, std::sin(a1) * radius), n,
                                 {0.5f + 0.5f * std::cos(a1), 0.5f + 0.5f * std::sin(a1)});
            // Seen from outside, the angle runs the opposite way on the two caps, so the order of
            // the rim points is swapped to keep both facing outwards.
            if (side > 0) {
                mesh->indices.insert(mesh->indices.end(), {centre, p1, p0});
            } else {
                mesh->indices.insert(mesh->indices.end(), {centre, p0, p1});
            }
        }
    }
    return mesh;
}

} // namespace engine
