#pragma once

#include <vector>

namespace assetgen {

// The player's loops: footsteps and breathing, each wrapping without a seam.
class PlayerSounds {
public:
    // About 2 steps a second, 4 s.
    static std::vector<float> Walk();
    // About 3.3 steps a second, 3 s.
    static std::vector<float> Run();
    // Calm breaths, 4 s.
    static std::vector<float> BreathWalk();
    // Hard, quick panting, 2.4 s.
    static std::vector<float> BreathRun();
};

} // namespace assetgen
