#pragma once

#include <cstdint>
#include <glm/vec2.hpp>

namespace assetgen {

// A small seeded generator (SplitMix64) of our own, so the generated files are the same bytes on every
// run and with every standard library.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : _state(seed) {}

    std::uint64_t Next();
    // [0, 1), with 24 bits of resolution.
    float Uniform();
    // [lo, hi).
    float Range(float lo, float hi);
    // A point in the box [lo, hi), x drawn first.
    glm::vec2 Point(glm::vec2 lo, glm::vec2 hi);
    // [0, n); n must be positive.
    int Below(int n);

private:
    std::uint64_t _state;
};

} // namespace assetgen
