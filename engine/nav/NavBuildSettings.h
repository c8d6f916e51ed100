#pragma once

namespace engine {

// The agent the navigation mesh is built for, and the voxel size Recast samples the level with.
// Lengths in metres, the slope in degrees. Cells finer than 0.1 or coarser than 1 are refused, and
// so are a radius, height or climb above MAX_AGENT_SIZE (Recast counts them in cells of 8 bits).
struct NavBuildSettings {
    static constexpr float MAX_AGENT_SIZE = 12.0f;

    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    // The highest step an agent walks up.
    float agentClimb = 0.9f;
    // The steepest walkable slope, below 90.
    float agentSlope = 45.0f;
    float cellSize = 0.3f;
    float cellHeight = 0.2f;
};

} // namespace engine
