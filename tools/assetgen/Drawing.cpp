/*
 * Builds the paints and face parts the drawings share, out of Shape set operations handed to a
 * Painter. Skin and Radial return closures holding copies of their arguments, so a paint stays
 * usable after the call that made it. DrawEye works from the socket up to the glint, and each fill
 * covers what lies under it, so the order of the calls is the depth. GrinEdge alone defines a
 * lip's curve: Grin samples it for the outline and DrawTeeth for the roots, so both need the same
 * numbers for teeth to sit on the lip.
 */
#include "Drawing.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "Noise.h"

namespace assetgen {

glm::vec4 Hex(std::uint32_t rgb, float alpha) {
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
            static_cast<float>(rgb & 0xFF) / 255.0f, alpha};
}

glm::vec4 Mix(glm::vec4 a, glm::vec4 b, float t) {
    return a + (b - a) * t;
}

Painter::Paint Skin(glm::vec4 base, glm::vec2 centre, float radius, std::uint32_t seed, glm::vec2 light) {
    return [=](glm::vec2 p) {
        const glm::vec2 d = (p - centre) / radius;
        // The clamp stops the darkening at 1.2 radii: shade is 1 at the centre, 0.62 at the rim
        // and never below about 0.45.
        const float rim = std::clamp(glm::length(d), 0.0f, 1.2f);
        const float shade = 1.0f - 0.38f * rim * rim;
        const float lit = std::max(0.0f, 1.0f - glm::length(d - light) * 1.4f);
        const float mottle = Noise::Fbm(p.x * 14.0f, p.y * 14.0f, 1024, 3, seed) - 0.5f;
        glm::vec3 c = glm::vec3(base) * (shade + 0.12f * mottle) + glm::vec3(0.25f) * lit * lit;
        return glm::vec4(glm::clamp(c, 0.0f, 1.0f), base.a);
    };
}

Painter::Paint Radial(glm::vec4 inner, glm::vec4 outer, glm::vec2 centre, float radius) {
    return [=](glm::vec2 p) { return Mix(inner, outer, std::clamp(glm::length(p - centre) / radius, 0.0f, 1.0f)); };
}

void DrawEye(Painter& painter, const EyeStyle& eye, Rng& rng, const Shape* lid) {
    Shape white = Shape::Ellipse(eye.centre, eye.radii);
    if (lid != nullptr) {
        white = white - *lid;
    }
    if (eye.socket.a > 0.0f) {
        painter.Fill(Shape::Ellipse(eye.centre, eye.radii * 1.25f + 0.02f), eye.socket, 0.05f);
    }
    painter.Fill(white.Grown(eye.outlineWidth), eye.outline);
    const float r = std::min(eye.radii.x, eye.radii.y);
    painter.Fill(white, Radial(eye.sclera, Mix(eye.sclera, Hex(0x9A7060), 0.55f), eye.centre, r * 1.15f));
    // Veins run in from the rim; clipped to the white so they never cross the outline.
    for (int i = 0; i < eye.veins; ++i) {
        const float a = rng.Range(0.0f, 6.2831853f);
        glm::vec2 at = eye.centre + glm::vec2(std::cos(a), std::sin(a)) * eye.radii;
        std::vector<glm::vec2> points{at};
        for (int k = 0; k < 4; ++k) {
            // Each of the four steps goes at most about 0.18 r, so a vein covers at most 0.72 r
            // and can't reach the centre, where normalize would divide by zero. Taking `toward`
            // afresh at each point bends the wander back inwards.
            const glm::vec2 toward = glm::normalize(eye.centre - at);
            const glm::vec2 side(-toward.y, toward.x);
            at += (toward * 0.55f + side * rng.Range(-0.6f, 0.6f)) * r * 0.22f;
            points.push_back(at);
        }
        painter.Fill(Shape::Polyline(points, r * 0.045f, r * 0.012f) & white, Hex(0xB01818, 0.75f));
    }
    const glm::vec2 look = eye.centre + eye.look * eye.radii;
    if (eye.iris > 0.0f) {
        const float ir = r * eye.iris;
        painter.Fill(Shape::Circle(look, ir) & white, Radial(Mix(eye.irisColour, Hex(0xFFFFFF), 0.25f),
                                                             Mix(eye.irisColour, Hex(0x000000), 0.5f), look, ir));
        painter.Stroke(Shape::Circle(look, ir) & white, r * 0.04f, Hex(0x000000, 0.6f));
    }
    const float pr = r * eye.pupil;
    // A slit is clipped by the white, not by the iris, so it may overrun the iris: with r 0.115,
    // pupil 0.3 and iris 0.42 its half-height is 0.066 against an iris radius of 0.048.
    const Shape pupil = eye.slit ? Shape::Ellipse(look, {pr * 0.35f, pr * 1.9f}) : Shape::Circle(look, pr);
    painter.Fill(pupil & white, Hex(0x050205));
    // A small glint keeps the stare alive.
    const glm::vec2 glint = look + glm::vec2(-0.45f, -0.5f) * std::max(pr, r * 0.18f);
    painter.Fill(Shape::Circle(glint, std::max(r * 0.07f, 0.006f)) & white, Hex(0xFFFFFF, 0.9f));
}

// The two points only set the slope, as the half plane's edge runs on past them; halfWidth must
// not be 0. With drops of -0.01 and -0.11 the line climbs from nose to temple, which gives a
// glare.
Shape Lid(glm::vec2 centre, int side, float halfWidth, float innerDrop, float outerDrop) {
    const glm::vec2 inner = centre + glm::vec2(-static_cast<float>(side) * halfWidth, innerDrop);
    const glm::vec2 outer = centre + glm::vec2(static_cast<float>(side) * halfWidth, outerDrop);
    // HalfPlane keeps the side left of its direction: running left to right on screen, that is above.
    return side < 0 ? Shape::HalfPlane(outer, inner) : Shape::HalfPlane(inner, outer);
}

float GrinEdge(float x, float cx, float cy, float halfWidth, float sag) {
    const float t = (x - cx) / halfWidth;
    return cy + sag * (1.0f - t * t);
}

Shape Grin(float cx, float cy, float halfWidth, float upperSag, float lowerSag) {
    constexpr int kSteps = 24;
    std::vector<glm::vec2> points;
    for (int i = 0; i <= kSteps; ++i) {
        const float x = cx - halfWidth + 2.0f * halfWidth * static_cast<float>(i) / kSteps;
        points.emplace_back(x, GrinEdge(x, cx, cy, halfWidth, upperSag));
    }
    // The way back skips both corners, where the two parabolas meet, so no point is repeated: 25 +
    // 23 = 48 points.
    for (int i = kSteps - 1; i > 0; --i) {
        const float x = cx - halfWidth + 2.0f * halfWidth * static_cast<float>(i) / kSteps;
        points.emplace_back(x, GrinEdge(x, cx, cy, halfWidth, lowerSag));
    }
    return Shape::Polygon(points);
}

void DrawTeeth(Painter& painter, const Shape& mouth, float cx, float cy, float halfWidth, float sag, int count,
               float length, bool down, glm::vec4 colour, Rng& rng) {
    const float step = 2.0f * halfWidth / static_cast<float>(count);
    for (int i = 0; i < count; ++i) {
        const float x0 = cx - halfWidth + step * static_cast<float>(i);
        const float x1 = x0 + step;
        const float xm = (x0 + x1) * 0.5f + rng.Range(-0.15f, 0.15f) * step;
        // Teeth near the corners are shorter, as the mouth is narrower there.
        const float t = (xm - cx) / halfWidth;
        const float len = length * (1.0f - 0.6f * t * t) * rng.Range(0.75f, 1.15f);
        const float y0 = GrinEdge(x0, cx, cy, halfWidth, sag);
        const float y1 = GrinEdge(x1, cx, cy, halfWidth, sag);
        const float ym = GrinEdge(xm, cx, cy, halfWidth, sag) + (down ? len : -len);
        // Roots start 0.03 behind the lip and the clip to the mouth trims them, so the straight
        // root line leaves no gap against the curved edge.
        const float back = down ? -0.03f : 0.03f;
        const Shape tooth = Shape::Polygon({{x0, y0 + back}, {x1, y1 + back}, {xm, ym}}) & mouth;
        const glm::vec4 tint = Mix(colour, Hex(0xA89060), rng.Range(0.0f, 0.35f));
        painter.Fill(tooth, tint);
        painter.Stroke(tooth, 0.004f, Hex(0x2A1A10, 0.8f));
    }
}

// Gives steps + 1 points with both ends included, so steps must be above 0. With y pointing down,
// angles from pi to 2 pi trace the upper half.
std::vector<glm::vec2> Arc(glm::vec2 centre, glm::vec2 radii, float from, float to, int steps) {
    std::vector<glm::vec2> points;
    for (int i = 0; i <= steps; ++i) {
        const float a = from + (to - from) * static_cast<float>(i) / static_cast<float>(steps);
        points.push_back(centre + glm::vec2(std::cos(a), std::sin(a)) * radii);
    }
    return points;
}

} // namespace assetgen
