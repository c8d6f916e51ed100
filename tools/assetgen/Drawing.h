#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

#include "Painter.h"
#include "Rng.h"
#include "Shape.h"

namespace assetgen {

// A colour from 0xRRGGBB and an alpha.
glm::vec4 Hex(std::uint32_t rgb, float alpha = 1.0f);
glm::vec4 Mix(glm::vec4 a, glm::vec4 b, float t);

// Skin with volume: lighter towards `light`, darker towards the rim `radius` away from `centre`, with
// a faint mottle so large areas do not look flat.
Painter::Paint Skin(glm::vec4 base, glm::vec2 centre, float radius, std::uint32_t seed,
                    glm::vec2 light = {-0.3f, -0.4f});
// A radial gradient from `inner` at `centre` to `outer` at `radius`.
Painter::Paint Radial(glm::vec4 inner, glm::vec4 outer, glm::vec2 centre, float radius);

struct EyeStyle {
    glm::vec2 centre{0.5f};
    glm::vec2 radii{0.1f};
    // Where the iris looks, as a fraction of the eye's radii.
    glm::vec2 look{0.0f};
    // Iris radius as a fraction of the smaller eye radius; 0 draws no iris.
    float iris = 0.5f;
    // Pupil radius as a fraction of the smaller eye radius.
    float pupil = 0.22f;
    glm::vec4 irisColour{0.3f, 0.5f, 0.2f, 1.0f};
    glm::vec4 sclera{0.97f, 0.95f, 0.88f, 1.0f};
    glm::vec4 outline{0.05f, 0.03f, 0.05f, 1.0f};
    float outlineWidth = 0.012f;
    // A cat's slit instead of a round pupil.
    bool slit = false;
    int veins = 6;
    // Shadow around the eye, in skin's darker colour; alpha 0 for none.
    glm::vec4 socket{0.0f, 0.0f, 0.0f, 0.0f};
};

// Draws an eye; `lid`, when given, cuts the eye (an angry or sleepy lid).
void DrawEye(Painter& painter, const EyeStyle& eye, Rng& rng, const Shape* lid = nullptr);

// The part of the picture above a lid line across an eye at `centre`, for cutting eyes: `side` is -1
// for the eye on the left of the face and +1 for the right one; the line runs `halfWidth` to each side
// and drops `innerDrop` below the centre on the nose's side and `outerDrop` on the other.
Shape Lid(glm::vec2 centre, int side, float halfWidth, float innerDrop, float outerDrop);

// A crescent between two parabolas through the corners (cx +- halfWidth, cy): the top edge sags by
// `upperSag` in the middle and the bottom one by `lowerSag` (positive is down, a smile).
Shape Grin(float cx, float cy, float halfWidth, float upperSag, float lowerSag);
// The height of a Grin's top (upper) or bottom edge at x.
float GrinEdge(float x, float cx, float cy, float halfWidth, float sag);

// Pointed teeth hanging from the grin's top edge (down = true) or standing on its bottom edge, clipped
// to the mouth.
void DrawTeeth(Painter& painter, const Shape& mouth, float cx, float cy, float halfWidth, float sag, int count,
               float length, bool down, glm::vec4 colour, Rng& rng);

// A closed outline through the points of a parametric curve, for mouths and blobs.
std::vector<glm::vec2> Arc(glm::vec2 centre, glm::vec2 radii, float from, float to, int steps);

} // namespace assetgen
