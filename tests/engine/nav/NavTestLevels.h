#pragma once

#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include "engine/nav/NavInputGeometry.h"
#include "engine/nav/NavMesh.h"

// Small levels for the navigation tests, built from solid boxes.
namespace navtest {

inline void Reverse(engine::NavInputGeometry& g) {
    for (auto& t : g.triangles) {
        std::swap(t[1], t[2]);
    }
}

// A 30 x 20 floor (top at y = 0, x in [-15, 15], z in [-10, 10]) with a wall across the middle
// (x = 0, z in [-6, 6]) and a raised block (top at 1.5, too high to climb) around (9, -6).
inline constexpr glm::vec3 ISLAND_CENTER{9.0f, 1.5f, -6.0f};
inline constexpr float ISLAND_HALF = 2.5f;

inline engine::NavInputGeometry OpenLevel() {
    engine::NavInputGeometry g;
    g.AddBox({0, -0.25f, 0}, {30, 0.5f, 20});
    g.AddBox({0, 1.5f, 0}, {0.5f, 3, 12});
    g.AddBox({ISLAND_CENTER.x, 0.75f, ISLAND_CENTER.z}, {2 * ISLAND_HALF, 1.5f, 2 * ISLAND_HALF});
    return g;
}

// A 30 x 20 floor with three walls to weave through: x = -7.5 and x = 7.5 open to the north
// (z > 4), x = 0 open to the south (z < -4).
inline engine::NavInputGeometry Slalom() {
    engine::NavInputGeometry g;
    g.AddBox({0, -0.25f, 0}, {30, 0.5f, 20});
    g.AddBox({-7.5f, 1.5f, -3}, {0.5f, 3, 14});
    g.AddBox({0, 1.5f, 3}, {0.5f, 3, 14});
    g.AddBox({7.5f, 1.5f, -3}, {0.5f, 3, 14});
    return g;
}

// Two rooms side by side (x < 0 and x > 0) on a 30 x 20 floor, parted by a wall at x = 0 with a
// doorway at z in [-1.5, 1.5], which is volume 0, and a second opening at z in [6, 9].
inline constexpr glm::vec3 DOOR_CENTER{0.0f, 0.0f, 0.0f};
inline constexpr glm::vec3 DOOR_HALF{0.6f, 1.0f, 1.5f};
inline constexpr glm::vec3 SECOND_OPENING{0.0f, 0.0f, 7.5f};

inline engine::NavInputGeometry TwoRooms() {
    engine::NavInputGeometry g;
    g.AddBox({0, -0.25f, 0}, {30, 0.5f, 20});
    g.AddBox({0, 1.5f, -5.75f}, {0.5f, 3, 8.5f}); // z in [-10, -1.5]
    g.AddBox({0, 1.5f, 3.75f}, {0.5f, 3, 4.5f});  // z in [1.5, 6]
    g.AddBox({0, 1.5f, 9.5f}, {0.5f, 3, 1});      // z in [9, 10]
    g.volumes.push_back({DOOR_CENTER, DOOR_HALF, 0.0f});
    return g;
}

inline std::unique_ptr<engine::NavMesh> Build(const engine::NavInputGeometry& g) {
    std::string error;
    auto mesh = engine::NavMesh::Build(g, engine::NavBuildSettings{}, error);
    if (!mesh) {
        throw std::runtime_error("test level did not build: " + error);
    }
    return mesh;
}

// True when the corner polyline comes within `margin` of the axis-aligned box footprint (x, z).
inline bool PathTouches(const std::vector<glm::vec3>& corners, glm::vec2 center, glm::vec2 half, float margin) {
    for (std::size_t i = 1; i < corners.size(); ++i) {
        const glm::vec3 a = corners[i - 1], b = corners[i];
        const int steps = 1 + static_cast<int>(glm::distance(a, b) / 0.05f);
        for (int s = 0; s <= steps; ++s) {
            const glm::vec3 p = a + (b - a) * (static_cast<float>(s) / static_cast<float>(steps));
            if (std::abs(p.x - center.x) < half.x + margin && std::abs(p.z - center.y) < half.y + margin) {
                return true;
            }
        }
    }
    return false;
}

} // namespace navtest
