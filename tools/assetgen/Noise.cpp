/*
 * Blends hashed values at the four lattice corners around a point. Corner coordinates are wrapped
 * before hashing, which is what makes the result repeat.
 */
#include "Noise.h"

#include <cmath>

namespace assetgen {
namespace {

// The remainder of a negative number is negative in C++, so -1 with period 8 gives -1 and is moved
// to 7.
int Wrap(int v, int period) {
    const int m = v % period;
    return m < 0 ? m + period : m;
}

// The slope is zero at 0 and 1, which hides creases along lattice lines.
float Smooth(float t) {
    return t * t * (3.0f - 2.0f * t);
}

} // namespace

float Noise::Hash(int x, int y, std::uint32_t seed) {
    std::uint32_t h =
        static_cast<std::uint32_t>(x) * 0x8DA6B343u ^ static_cast<std::uint32_t>(y) * 0xD8163841u ^ seed * 0xCB1AB31Fu;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    // Keeps 24 bits, which a float holds exactly, so the result cannot round up to 1.
    return static_cast<float>(h >> 8) * (1.0f / 16777216.0f);
}

float Noise::Value(float x, float y, int periodX, int periodY, std::uint32_t seed) {
    const float fx = std::floor(x);
    const float fy = std::floor(y);
    const int x0 = static_cast<int>(fx);
    const int y0 = static_cast<int>(fy);
    const float tx = Smooth(x - fx);
    const float ty = Smooth(y - fy);
    const int xa = Wrap(x0, periodX);
    // Wrapped after the step: with period 8, cell 7 blends into column 0.
    const int xb = Wrap(x0 + 1, periodX);
    const int ya = Wrap(y0, periodY);
    const int yb = Wrap(y0 + 1, periodY);
    const float a = Hash(xa, ya, seed);
    const float b = Hash(xb, ya, seed);
    const float c = Hash(xa, yb, seed);
    const float d = Hash(xb, yb, seed);
    const float top = a + (b - a) * tx;
    const float bottom = c + (d - c) * tx;
    return top + (bottom - top) * ty;
}

float Noise::Fbm(float x, float y, int periodX, int periodY, int octaves, std::uint32_t seed) {
    float sum = 0.0f;
    float weight = 0.5f;
    float total = 0.0f;
    for (int i = 0; i < octaves; ++i) {
        sum += weight * Value(x, y, periodX, periodY, seed + static_cast<std::uint32_t>(i) * 101u);
        total += weight;
        x *= 2.0f;
        y *= 2.0f;
        periodX *= 2;
        periodY *= 2;
        weight *= 0.5f;
    }
    // Three octaves weigh 0.875 in total; `octaves` must be at least 1 or this divides zero by
    // zero.
    return sum / total;
}

} // namespace assetgen
