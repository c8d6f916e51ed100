#pragma once

#include <cstdint>

namespace assetgen {

// Hash-based lattice noise that repeats with a given period, so textures made from it tile seamlessly.
class Noise {
public:
    // [0, 1) for a lattice point; the same inputs always give the same value.
    static float Hash(int x, int y, std::uint32_t seed);
    // Smooth value noise in [0, 1) at (x, y) in lattice units; repeats every `periodX` units along x and
    // `periodY` along y.
    static float Value(float x, float y, int periodX, int periodY, std::uint32_t seed);
    static float Value(float x, float y, int period, std::uint32_t seed) { return Value(x, y, period, period, seed); }
    // Sum of `octaves` layers of Value, each twice as fine and half as strong; [0, 1). The periods of the
    // first layer double with the frequency, so the sum repeats like the first layer.
    static float Fbm(float x, float y, int periodX, int periodY, int octaves, std::uint32_t seed);
    static float Fbm(float x, float y, int period, int octaves, std::uint32_t seed) {
        return Fbm(x, y, period, period, octaves, seed);
    }
};

} // namespace assetgen
