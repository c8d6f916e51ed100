/*
 * Draws level surfaces by computing a colour for each pixel on its own. Draw picks a pattern by
 * name, and the pattern hands Make a function that combines a brightness, noise and edge masks and
 * tints the result. Tiling rests on the layout: tile, plank, stripe and brick sizes divide the
 * picture size, and the smooth noise is given its cell count as a repeat. Changing a size or a
 * cell count means checking both edges again.
 */
#include "SurfaceArt.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <glm/common.hpp>
#include <glm/vec3.hpp>

#include "Noise.h"

namespace assetgen {
namespace {

constexpr int N = SurfaceArt::kSize;

// Rises from 0 at a to 1 at b and stays flat beyond, so masks get soft edges without a jump. b
// must be greater than a.
float Smoothstep(float a, float b, float x) {
    const float t = std::clamp((x - a) / (b - a), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// Distance (pixels) from a pixel's centre to the nearest multiple of `period`.
float ToLine(int v, int period) {
    // The half pixel makes both sides of a line equal: with a period of 64, pixels 0 and 63 are
    // each 0.5 away. v must not be negative, as fmod would keep the sign.
    const float u = std::fmod(static_cast<float>(v) + 0.5f, static_cast<float>(period));
    return std::min(u, static_cast<float>(period) - u);
}

// C++ remainders keep the sign of v; adding m brings them back into range, so Mod(-1, 256) is 255.
int Mod(int v, int m) {
    return ((v % m) + m) % m;
}

// Fine grain that repeats every N pixels: pixel-sized hash noise.
float Grain(int x, int y, std::uint32_t seed) {
    return Noise::Hash(Mod(x, N), Mod(y, N), seed) - 0.5f;
}

// Smooth noise with `cells` lattice cells across the picture, so it tiles with it.
float Soft(int x, int y, int cells, int octaves, std::uint32_t seed) {
    // Scales pixels to lattice cells: 8 cells over 256 pixels makes each 32 pixels wide, so fewer
    // cells give broader blotches.
    const float s = static_cast<float>(cells) / N;
    return Noise::Fbm(static_cast<float>(x) * s, static_cast<float>(y) * s, cells, octaves, seed) - 0.5f;
}

glm::vec3 Tint(float v, glm::vec3 warmth) {
    return glm::clamp(glm::vec3(v) * warmth, 0.0f, 1.0f);
}

Picture Make(const std::function<glm::vec3(int, int)>& pixel) {
    Picture out(N, N);
    for (int y = 0; y < N; ++y) {
        for (int x = 0; x < N; ++x) {
            out.Set(x, y, glm::vec4(pixel(x, y), 1.0f));
        }
    }
    return out;
}

Picture Tiles() {
    constexpr int kTile = 64;
    return Make([](int x, int y) {
        const float edge = std::min(ToLine(x, kTile), ToLine(y, kTile));
        // 0 in the grout and 1 on the tile, changing between 1.2 and 2.6 pixels from the line; the
        // return below uses it to mix the two tones.
        const float tile = Smoothstep(1.2f, 2.6f, edge);
        const float bevel = 0.05f * (1.0f - Smoothstep(2.5f, 7.0f, edge));
        // Hashing the tile's index rather than the pixel gives each tile one tone of its own.
        const float tone = 0.9f + 0.05f * (Noise::Hash(x / kTile, y / kTile, 3) - 0.5f) + 0.025f * Soft(x, y, 8, 3, 4);
        const float grout = 0.6f + 0.05f * Grain(x, y, 5);
        return Tint(grout + (tone - bevel - grout) * tile + 0.01f * Grain(x, y, 6), {1.0f, 1.0f, 1.0f});
    });
}

Picture Planks() {
    constexpr int kRow = 32;
    return Make([](int x, int y) {
        const int row = y / kRow;
        // Two planks per row, their joints staggered from row to row.
        const int offset = static_cast<int>(Noise::Hash(row, 0, 7) * N);
        // Wrapping after the shift lets a plank that runs off the right edge continue on the left
        // with the same index, and so the same tone.
        const int along = Mod(x - offset, N);
        const int plank = along / (N / 2);
        const float seam = std::min(ToLine(y, kRow), ToLine(along, N / 2));
        const float gap = Smoothstep(0.6f, 1.8f, seam);
        // Cells are 64 pixels long and 4 high, which stretches the noise into streaks along the
        // plank. The seed changes with the row, so streaks do not run on into the next plank.
        const float grainX = static_cast<float>(x) * 4.0f / N;
        const float grainY = static_cast<float>(y) * 64.0f / N;
        const float streak = Noise::Fbm(grainX, grainY, 4, 64, 4, 8 + static_cast<std::uint32_t>(row)) - 0.5f;
        // The streak noise bends the rings. This sine does not close over 256 rows of pixels, but
        // the picture's top and bottom edges fall on a plank joint, where the pattern breaks
        // anyway.
        const float rings = 0.5f + 0.5f * std::sin((static_cast<float>(y) + 18.0f * streak) * 0.9f);
        const float tone = 0.84f + 0.07f * (Noise::Hash(row, plank, 9) - 0.5f) + 0.12f * streak - 0.05f * rings * rings;
        return Tint(0.42f + (tone - 0.42f) * gap + 0.012f * Grain(x, y, 10), {1.0f, 0.95f, 0.87f});
    });
}

Picture Wallpaper() {
    constexpr int kStripe = 32;
    return Make([](int x, int y) {
        const int inStripe = Mod(x, kStripe);
        const bool wide = inStripe < 20;
        float tone = wide ? 0.93f : 0.85f;
        // Distance to the nearer border of the wide stripe, at 0 or 20 of every 32 pixels, so each
        // border gets a thin dark line.
        const float pin = std::min(ToLine(x, kStripe), std::abs(static_cast<float>(inStripe) + 0.5f - 20.0f));
        tone -= 0.12f * (1.0f - Smoothstep(0.3f, 1.2f, pin));
        if (wide) {
            // A small diamond in the middle of each wide stripe, staggered between neighbours.
            const int column = x / kStripe;
            // Height from the centre of a 32-pixel repeat, with odd columns moved by half of it.
            // The picture holds eight columns, an even number, so the stagger also fits across its
            // sides.
            const float cy = std::fmod(static_cast<float>(y) + 0.5f + (column % 2) * 16.0f, 32.0f) - 16.0f;
            const float cx = static_cast<float>(inStripe) + 0.5f - 10.0f;
            // The smaller weight on cy makes the diamond taller than wide: it starts to fade 4
            // pixels out sideways and about 5.7 up or down.
            const float diamond = std::abs(cx) + std::abs(cy) * 0.7f;
            tone -= 0.1f * (1.0f - Smoothstep(4.0f, 5.2f, diamond));
            tone += 0.03f * (1.0f - Smoothstep(1.0f, 2.2f, diamond));
        }
        return Tint(tone + 0.015f * Grain(x, y, 11) + 0.02f * Soft(x, y, 16, 2, 12), {1.0f, 0.99f, 0.96f});
    });
}

Picture Brick() {
    constexpr int kWidth = 64;
    constexpr int kHeight = 32;
    return Make([](int x, int y) {
        const int row = y / kHeight;
        const int shifted = x + (row % 2) * (kWidth / 2);
        // In odd rows the last half brick belongs to the first: at x = 240, shifted is 272, which
        // wraps to 16 and gives brick 0, the same as at x = 0.
        const int brick = Mod(shifted, N) / kWidth;
        const float edge = std::min(ToLine(y, kHeight), ToLine(shifted, kWidth));
        // Noise added to the distance makes the mortar line wander, so the bricks look worn rather
        // than ruled.
        const float face = Smoothstep(1.6f, 2.8f, edge + 0.8f * Soft(x, y, 32, 2, 13));
        const float tone = 0.72f + 0.1f * (Noise::Hash(brick, row, 14) - 0.5f) + 0.09f * Soft(x, y, 16, 4, 15) +
                           0.03f * Grain(x, y, 16);
        const float pit = Noise::Hash(Mod(x, N), Mod(y, N), 17) > 0.985f ? -0.12f : 0.0f;
        const float mortar = 0.88f + 0.04f * Grain(x, y, 18);
        return Tint(mortar + (tone + pit - mortar) * face, {1.0f, 0.96f, 0.93f});
    });
}

Picture Carpet() {
    return Make([](int x, int y) {
        // Halving the coordinates gives one value per 2 x 2 block, which mixes coarser fibres with
        // the single-pixel ones.
        const float fibre = Grain(x, y, 19) + 0.6f * Grain(x / 2, y / 2, 20);
        const float tuft = Soft(x, y, 64, 2, 21);
        const float wear = Soft(x, y, 4, 3, 22);
        return Tint(0.8f + 0.09f * fibre + 0.06f * tuft + 0.05f * wear, {1.0f, 1.0f, 1.0f});
    });
}

Picture Concrete() {
    return Make([](int x, int y) {
        float tone = 0.8f + 0.1f * Soft(x, y, 4, 5, 23) + 0.025f * Grain(x, y, 24);
        // One value decides both kinds of fleck from its two extremes, so a pixel is never
        // darkened and lightened at once.
        const float fleck = Noise::Hash(Mod(x, N), Mod(y, N), 25);
        if (fleck > 0.988f) {
            tone -= 0.2f;
        } else if (fleck < 0.01f) {
            tone += 0.1f;
        }
        // Small air holes where a finer noise dips.
        const float pore = Soft(x, y, 64, 1, 26);
        // Only the lowest dips of the noise pass: full darkening below -0.46, none above -0.42.
        tone -= 0.14f * (1.0f - Smoothstep(-0.46f, -0.42f, pore));
        return Tint(tone, {1.0f, 1.0f, 1.0f});
    });
}

} // namespace

const std::vector<std::string>& SurfaceArt::Names() {
    // Draw repeats these spellings in its comparisons; a name added only here would come out as
    // the flat grey.
    static const std::vector<std::string> names{"tiles", "planks", "wallpaper", "brick", "carpet", "concrete"};
    return names;
}

Picture SurfaceArt::Draw(std::string_view name) {
    if (name == "tiles") {
        return Tiles();
    }
    if (name == "planks") {
        return Planks();
    }
    if (name == "wallpaper") {
        return Wallpaper();
    }
    if (name == "brick") {
        return Brick();
    }
    if (name == "carpet") {
        return Carpet();
    }
    if (name == "concrete") {
        return Concrete();
    }
    return Picture(N, N, glm::vec4(0.8f, 0.8f, 0.8f, 1.0f));
}

} // namespace assetgen
