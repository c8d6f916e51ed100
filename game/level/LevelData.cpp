/*
 * Expands a level's boxes and ramps into one flat list of oriented solids. A box maps to one solid
 * directly, a stair ramp to one upright block per step, and a ramp without steps to a single
 * tilted slab. Sizes become half extents on the way, and nothing in the level itself is changed.
 */
#include "game/level/LevelData.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

namespace {

constexpr float SLOPE_THICKNESS = 0.2f;

glm::quat Yaw(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)); }

} // namespace

std::vector<LevelData::Solid> LevelData::Solids() const {
    std::vector<Solid> solids;
    solids.reserve(boxes.size() + ramps.size() * 8);
    for (const Box& b : boxes) {
        solids.push_back({b.name, b.center, b.size * 0.5f, Yaw(b.rotationY), b.color, b.tag, b.texture});
    }
    for (const Ramp& r : ramps) {
        const glm::vec3 run(r.to.x - r.from.x, 0.0f, r.to.z - r.from.z);
        const float length = glm::length(run);
        const float rise = r.to.y - r.from.y;
        // A ramp with no horizontal run has no direction, and the division below would give NaN,
        // so it yields no solid.
        if (length <= 0.0f) {
            continue;
        }
        const glm::vec3 along = run / length;
        // Turns local +z onto the run, so in both branches width lies along x and length along z.
        const glm::quat yaw = glm::angleAxis(std::atan2(along.x, along.z), glm::vec3(0, 1, 0));
        if (r.steps > 0) {
            // Each step is solid down to the foot of the flight, so nothing can slip under it.
            const float depth = length / static_cast<float>(r.steps);
            // A flight from (0,0,0) to (0,2,4) with 4 steps has depth 1; its first step has top
            // 0.5, bottom -0.05 and centre (0, 0.225, 0.5).
            for (int i = 0; i < r.steps; ++i) {
                const float top = r.from.y + rise * static_cast<float>(i + 1) / static_cast<float>(r.steps);
                const float bottom = std::min(r.from.y, top) - 0.05f;
                glm::vec3 c = r.from + along * (depth * (static_cast<float>(i) + 0.5f));
                c.y = (top + bottom) * 0.5f;
                solids.push_back({r.name + " step " + std::to_string(i + 1), c,
                                  glm::vec3(r.width * 0.5f, (top - bottom) * 0.5f, depth * 0.5f), yaw, r.color,
                                  "Untagged", ""});
            }
        } else {
            const float slopeLength = std::sqrt(length * length + rise * rise);
            const float pitch = std::atan2(rise, length);
            // Pitch about the local x axis tips +z upwards for a positive rise.
            const glm::quat rotation = yaw * glm::angleAxis(-pitch, glm::vec3(1, 0, 0));
            const glm::vec3 normal = rotation * glm::vec3(0, 1, 0);
            // Sinks the slab by half its thickness along its normal, so that its upper face, not
            // its middle, passes through both end points.
            const glm::vec3 c = (r.from + r.to) * 0.5f - normal * (SLOPE_THICKNESS * 0.5f);
            solids.push_back({r.name, c, glm::vec3(r.width * 0.5f, SLOPE_THICKNESS * 0.5f, slopeLength * 0.5f),
                              rotation, r.color, "Untagged", ""});
        }
    }
    return solids;
}
