/*
 * Draws all numbers from one shared four-word state: Next advances it, and the integer, float and
 * vector functions shape its output. Seeding restarts the sequence, so a repeatable run also needs
 * the same calls in the same order. The vector functions redraw until a point fits, so they use a
 * varying number of draws.
 */
#include "engine/core/Random.h"

#include <cmath>

namespace engine {
namespace {

// xoshiro256**: fast, well-distributed, and the same on every standard library.
std::uint64_t s[4] = {0x9E3779B97F4A7C15ull, 0xBF58476D1CE4E5B9ull, 0x94D049BB133111EBull, 0x2545F4914F6CDD1Dull};

std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

// Advances x itself, so one seed gives four different words. At most one can be zero, which
// matters because an all-zero state would make Next return 0 for ever.
std::uint64_t SplitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

} // namespace

void Random::InitState(std::uint64_t seed) {
    for (auto& word : s) {
        word = SplitMix(seed);
    }
}

std::uint64_t Random::Next() {
    const std::uint64_t result = Rotl(s[1] * 5, 7) * 9;
    const std::uint64_t t = s[1] << 17;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 45);
    return result;
}

int Random::Range(int min, int max) {
    if (max <= min) {
        return min;
    }
    // Widened to 64 bits first, since max - min can overflow an int, as from -2000000000 to
    // 2000000000.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    // Multiply-shift keeps the draw unbiased enough for spans far below 2^32.
    const std::uint64_t r = (Next() >> 32) * span >> 32;
    // r stays below span, so max is never returned. With min 3 and max 7, upper bits of 0x80000000
    // give r = 2 and the result 5.
    return static_cast<int>(min + static_cast<std::int64_t>(r));
}

float Random::value() {
    // 24 random bits over 2^24 - 1 reaches both 0 and 1 exactly.
    return static_cast<float>(Next() >> 40) / 16777215.0f;
}

float Random::Range(float min, float max) { return min + (max - min) * value(); }

glm::vec3 Random::insideUnitSphere() {
    for (;;) {
        glm::vec3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        // Corner points of the cube are dropped, not pulled inwards, which keeps the spread
        // uniform.
        if (p.x * p.x + p.y * p.y + p.z * p.z <= 1.0f) {
            return p;
        }
    }
}

glm::vec2 Random::insideUnitCircle() {
    for (;;) {
        glm::vec2 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (p.x * p.x + p.y * p.y <= 1.0f) {
            return p;
        }
    }
}

glm::vec3 Random::onUnitSphere() {
    for (;;) {
        glm::vec3 p = insideUnitSphere();
        float len = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
        // Too short a vector has no reliable direction, and a zero one would divide by zero.
        if (len > 1e-4f) {
            return p / len;
        }
    }
}

} // namespace engine
