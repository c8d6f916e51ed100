/*
 * Turns a 64-bit counter into repeatable random values; every draw advances the same state, so
 * results depend on call order.
 */
#include "Rng.h"

namespace assetgen {

std::uint64_t Rng::Next() {
    _state += 0x9E3779B97F4A7C15ULL;
    std::uint64_t z = _state;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

float Rng::Uniform() {
    // A float holds 24 bits exactly, so the largest result is 16777215/16777216 and never rounds
    // up to 1.
    return static_cast<float>(Next() >> 40) * (1.0f / 16777216.0f);
}

float Rng::Range(float lo, float hi) {
    return lo + (hi - lo) * Uniform();
}

glm::vec2 Rng::Point(glm::vec2 lo, glm::vec2 hi) {
    const float x = Range(lo.x, hi.x);
    const float y = Range(lo.y, hi.y);
    return {x, y};
}

int Rng::Below(int n) {
    return static_cast<int>(Next() % static_cast<std::uint64_t>(n));
}

} // namespace assetgen
