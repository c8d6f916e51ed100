#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {

// The one seedable source of randomness, so a run repeats exactly for a seed.
class Random {
public:
    static void InitState(std::uint64_t seed);

    // [min, max): the maximum is excluded; min when max <= min.
    static int Range(int min, int max);
    // [min, max]: both ends included.
    static float Range(float min, float max);
    // [0, 1], both ends included.
    static float value();
    // A point inside the sphere of radius 1 (uniform by volume).
    static glm::vec3 insideUnitSphere();
    static glm::vec2 insideUnitCircle();
    static glm::vec3 onUnitSphere();

private:
    static std::uint64_t Next();
};

} // namespace engine
