/*
 * Draws the interface pictures in code and returns them as named sprites. Each sprite made by the
 * two wrapper helpers gets a picture enlarged by a fixed factor and a painter working in unit
 * coordinates, with y growing downwards; the factor travels with the sprite so the writer can
 * scale it back. Shape helpers build reusable outlines, paint helpers layer shadow, body and
 * highlight, and later fills cover earlier ones, so the order of the calls is part of each design.
 * The full-screen overlays and the static skip the painter and set every pixel by formula at final
 * size.
 */
#include "UiArt.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <glm/geometric.hpp>

#include "Drawing.h"
#include "Noise.h"
#include "Painter.h"

namespace assetgen {
namespace {

constexpr float kPi = 3.14159265f;
// Each final pixel comes from 3 x 3 drawn ones, which smooths the edges. Widths in unit
// coordinates do not depend on it.
constexpr int kSs = 3;

const glm::vec4 kWhite = Hex(0xFFFFFF);
// Black at 45 percent, shared by the soft rims so that icons and buttons get equally dark edges.
const glm::vec4 kShadow = Hex(0x000000, 0.45f);

// A square sprite of `size` pixels drawn with `draw` in unit coordinates.
UiArt::Sprite Square(const std::string& name, int size, const std::function<void(Painter&)>& draw) {
    // A size of 128 allocates 384 x 384 pixels. The drawing must be complete before the picture is
    // moved into the sprite, since the painter works on this local one.
    Picture picture(size * kSs, size * kSs);
    Painter painter(picture);
    draw(painter);
    return {name, std::move(picture), kSs};
}

// A wide sprite: unit coordinates span the height; x runs to width / height.
UiArt::Sprite Wide(const std::string& name, int width, int height, const std::function<void(Painter&)>& draw) {
    Picture picture(width * kSs, height * kSs);
    // The scale is the height alone, so circles stay round: a 256 x 32 sprite has x from 0 to 8
    // while y runs from 0 to 1.
    Painter painter(picture, glm::vec2(0.0f), static_cast<float>(height * kSs));
    draw(painter);
    return {name, std::move(picture), kSs};
}

// White glyphs get a soft dark rim so they read on bright and dark backgrounds alike.
void Glyph(Painter& p, const Shape& shape, glm::vec4 colour = kWhite) {
    // The grown dark copy goes down first, so only its outer 0.035 and its soft edge remain
    // visible around the glyph.
    p.Fill(shape.Grown(0.035f), kShadow, 0.04f);
    p.Fill(shape, colour);
}

Painter::Paint Vertical(glm::vec4 top, glm::vec4 bottom, float y0, float y1) {
    // Colours and limits are captured by value because the paint is called after this function has
    // returned. Outside y0 to y1 the end colours hold; y0 and y1 must differ, as their distance is
    // the divisor.
    return [=](glm::vec2 q) { return Mix(top, bottom, std::clamp((q.y - y0) / (y1 - y0), 0.0f, 1.0f)); };
}

Shape JumpArrow() {
    // The tip is at the top, y = 0.14, and the shaft ends at 0.68. The separate bar around y = 0.8
    // is the ground, with a gap left between them.
    return Shape::Polygon({{0.5f, 0.14f},
                           {0.8f, 0.46f},
                           {0.62f, 0.46f},
                           {0.62f, 0.68f},
                           {0.38f, 0.68f},
                           {0.38f, 0.46f},
                           {0.2f, 0.46f}}) |
           Shape::RoundBox({0.5f, 0.8f}, {0.28f, 0.045f}, 0.04f);
}

Shape Runner() {
    const float w = 0.06f;
    // The torso ends at (0.47, 0.58), and both legs start at that same point, so the limbs stay
    // joined when the shape is grown or scaled. Move all three together. The head sits ahead of
    // the hip, which makes the figure lean to the right.
    return Shape::Circle({0.6f, 0.2f}, 0.09f) | Shape::Polyline({{0.56f, 0.34f}, {0.47f, 0.58f}}, w, w) |
           Shape::Polyline({{0.3f, 0.38f}, {0.42f, 0.33f}, {0.56f, 0.36f}, {0.66f, 0.48f}, {0.78f, 0.44f}}, 0.045f,
                           0.04f) |
           Shape::Polyline({{0.47f, 0.58f}, {0.62f, 0.68f}, {0.6f, 0.86f}}, 0.05f, 0.045f) |
           Shape::Polyline({{0.47f, 0.58f}, {0.38f, 0.72f}, {0.2f, 0.74f}}, 0.05f, 0.045f);
}

Shape Heart() {
    // The lobes lie 0.31 apart with radii of 0.17, so they overlap by 0.03 in the middle. The
    // triangle starts at y = 0.46, inside both lobes, and carries the sides down to the point at
    // 0.84.
    return Shape::Circle({0.345f, 0.38f}, 0.17f)
        .Blend(Shape::Circle({0.655f, 0.38f}, 0.17f), 0.02f)
        .Blend(Shape::Polygon({{0.19f, 0.46f}, {0.81f, 0.46f}, {0.5f, 0.84f}}), 0.04f);
}

Shape Gear() {
    const Shape rim = Shape::Polar({0.5f, 0.5f}, 0.45f, [](float a) {
        // Eight flat-topped teeth.
        const float wave = std::sin(a * 8.0f);
        // Multiplying by 2.5 before the clamp cuts the sine's peaks flat: from a wave of 0.4
        // upwards the radius stays at 0.41, and below -0.4 it stays at 0.25. The steep part
        // between forms the teeth's flanks.
        return 0.33f + 0.08f * std::clamp(wave * 2.5f, -1.0f, 1.0f);
    });
    // The hole's radius of 0.14 is well inside the 0.25 of the gaps between the teeth, so the ring
    // stays closed.
    return rim - Shape::Circle({0.5f, 0.5f}, 0.14f);
}

// Layers run from back to front: optional corner fill, disc, raised rim, inner face, star with its
// shadow, then a highlight. The gradients are centred up and to the left, matching the highlight,
// so the light seems to come from there.
void Coin(Painter& p, bool square) {
    const glm::vec4 gold = Hex(0xF2C230);
    const glm::vec4 deep = Hex(0xA8700A);
    if (square) {
        // The coin mesh's sides may sample the corners: keep them the rim's gold, not transparent.
        p.Fill(Shape::RoundBox({0.5f, 0.5f}, {0.6f, 0.6f}, 0.0f), deep);
    }
    const Shape disc = Shape::Circle({0.5f, 0.5f}, 0.47f);
    p.Fill(disc, Radial(Hex(0xFFE070), deep, {0.38f, 0.32f}, 0.75f));
    p.Stroke(Shape::Circle({0.5f, 0.5f}, 0.4f), 0.035f, Mix(deep, gold, 0.3f));
    p.Fill(Shape::Circle({0.5f, 0.5f}, 0.37f), Radial(gold, Mix(gold, deep, 0.6f), {0.42f, 0.38f}, 0.5f));
    std::vector<glm::vec2> star;
    for (int i = 0; i < 10; ++i) {
        // Ten points at steps of 36 degrees, starting at -90 degrees, which is straight up as y
        // grows downwards. Even points use the outer radius and odd ones the inner, giving a star
        // with five tips.
        const float a = -kPi * 0.5f + kPi * static_cast<float>(i) / 5.0f;
        const float r = (i % 2 == 0) ? 0.25f : 0.11f;
        star.push_back(glm::vec2(0.5f, 0.52f) + glm::vec2(std::cos(a), std::sin(a)) * r);
    }
    const Shape emblem = Shape::Polygon(star);
    // The dark copy is shifted down and right by 0.012 and must come before the star, which then
    // hides all but a thin edge of it.
    p.Fill(emblem.Moved({0.012f, 0.012f}), Mix(deep, Hex(0x000000), 0.3f));
    p.Fill(emblem, Radial(Hex(0xFFF4B0), gold, {0.45f, 0.42f}, 0.25f));
    p.Fill(Shape::Ellipse({0.33f, 0.27f}, {0.1f, 0.05f}), Hex(0xFFFFFF, 0.45f), 0.04f);
}

void TouchButton(Painter& p, const Shape& icon) {
    const Shape disc = Shape::Circle({0.5f, 0.5f}, 0.46f);
    // The disc is mostly transparent so the game stays visible under the button, while the icon is
    // drawn opaque over it with its own dark rim.
    p.Fill(disc, Hex(0xFFFFFF, 0.3f));
    p.Stroke(disc, 0.04f, Hex(0xFFFFFF, 0.85f));
    p.Fill(icon.Grown(0.03f), kShadow, 0.04f);
    p.Fill(icon, kWhite);
}

// A shape scaled about the centre of the unit square.
Shape Scaled(const Shape& shape, float factor) {
    const glm::vec2 c(0.5f);
    // A query point is mapped back to the unscaled shape, and the result is multiplied by the
    // factor so distances stay true: at 0.5, the point (0.75, 0.5) asks the original at (1.0, 0.5)
    // and halves the answer. Without that, a later Grown or soft edge would change its width with
    // the scale. The bounds shrink about the same centre, and the factor must be above zero.
    return Shape(c + (shape.min() - c) * factor, c + (shape.max() - c) * factor,
                 [shape, factor, c](glm::vec2 q) { return shape(c + (q - c) / factor) * factor; });
}

// A menu card: a rounded box with a rim, bright when chosen, dark when not.
void Card(Painter& p, glm::vec4 top, glm::vec4 bottom, glm::vec4 rim) {
    const Shape box = Shape::RoundBox({0.5f, 0.5f}, {0.48f, 0.48f}, 0.12f);
    // The whole box takes the rim's colour first; the face, smaller by 0.03, then leaves about 4
    // of 128 pixels of it showing.
    p.Fill(box, rim);
    p.Fill(box.Grown(-0.03f), Vertical(top, bottom, 0.05f, 0.95f));
}

Shape Note() {
    // The flag's left edge at x = 0.42 is also the stem's left edge, and both start at y = 0.17,
    // so they meet without a step.
    return Shape::Circle({0.36f, 0.72f}, 0.12f) | Shape::RoundBox({0.455f, 0.45f}, {0.035f, 0.28f}, 0.02f) |
           Shape::Polygon({{0.42f, 0.17f}, {0.74f, 0.27f}, {0.74f, 0.4f}, {0.42f, 0.3f}});
}

Shape Speaker() {
    // The cone's narrow side spans y from 0.38 to 0.62, exactly the height of the box, and starts
    // inside the box so no seam shows.
    return Shape::RoundBox({0.27f, 0.5f}, {0.09f, 0.12f}, 0.02f) |
           Shape::Polygon({{0.3f, 0.38f}, {0.52f, 0.2f}, {0.52f, 0.8f}, {0.3f, 0.62f}});
}

Shape Waves() {
    // Keeps the part of the rings right of x = 0.56. The speaker's cone ends at 0.52, so a narrow
    // gap separates it from the arcs when the two are joined.
    const Shape right = Shape::HalfPlane({0.56f, 1.0f}, {0.56f, 0.0f});
    return (Shape::Circle({0.5f, 0.5f}, 0.2f).Outline(0.035f) | Shape::Circle({0.5f, 0.5f}, 0.32f).Outline(0.035f)) &
           right;
}

Shape Cross(glm::vec2 centre, float half) {
    // The strokes extend 0.04 beyond the given half size because of their round ends; a cross at
    // 0.72 with a half of 0.12 reaches 0.88.
    return Shape::Capsule(centre - glm::vec2(half), centre + glm::vec2(half), 0.04f) |
           Shape::Capsule(centre + glm::vec2(-half, half), centre + glm::vec2(half, -half), 0.04f);
}

// A level seen from above, as the menu's map picture: floor, walls in rooms, a few monster faces.
void MapPicture(Painter& p, int map) {
    // The width in unit coordinates, about 1.78. It has to match the 256 x 144 passed to Wide for
    // this picture, or the floor would not fill it.
    const float w = 256.0f / 144.0f;
    const glm::vec4 floors[] = {Hex(0x6F7F96), Hex(0xD8C35A), Hex(0x8A6A4A)};
    const glm::vec4 walls[] = {Hex(0xE8E8EE), Hex(0x9C8A2E), Hex(0x4A3524)};
    p.Fill(Shape::RoundBox({w * 0.5f, 0.5f}, {w * 0.5f, 0.5f}, 0.0f), floors[map]);
    const int cols = map == 1 ? 6 : 4;
    const int rows = map == 1 ? 4 : 3;
    for (int c = 0; c <= cols; ++c) {
        const float x = 0.06f + (w - 0.12f) * static_cast<float>(c) / static_cast<float>(cols);
        for (int r = 0; r < rows; ++r) {
            // Modulo 4 this leaves out the pieces where c + r and the map number have the same
            // remainder. On map 0 those are (0, 0), (4, 0), (3, 1) and (2, 2), so openings run
            // diagonally and also occur in the outer side walls.
            if ((c * 7 + r * 3 + map) % 4 == 0) {
                continue; // a door
            }
            const float y0 = 0.06f + 0.88f * static_cast<float>(r) / static_cast<float>(rows);
            const float y1 = 0.06f + 0.88f * static_cast<float>(r + 1) / static_cast<float>(rows);
            p.Fill(Shape::Capsule({x, y0}, {x, y1}, 0.018f), walls[map]);
        }
    }
    for (int r = 0; r <= rows; ++r) {
        const float y = 0.06f + 0.88f * static_cast<float>(r) / static_cast<float>(rows);
        for (int c = 0; c < cols; ++c) {
            // The first and last lines are exempt, so the picture stays closed at the top and
            // bottom.
            if ((r * 5 + c * 3 + map) % 3 == 0 && r != 0 && r != rows) {
                continue;
            }
            const float x0 = 0.06f + (w - 0.12f) * static_cast<float>(c) / static_cast<float>(cols);
            const float x1 = 0.06f + (w - 0.12f) * static_cast<float>(c + 1) / static_cast<float>(cols);
            p.Fill(Shape::Capsule({x0, y}, {x1, y}, 0.018f), walls[map]);
        }
    }
    if (map == 2) {
        // The second floor's stairs.
        for (int i = 0; i < 5; ++i) {
            // Five treads from x = 1.28 to 1.44, each 0.024 wide with a gap of 0.016 between them.
            const float x = w * 0.72f + 0.04f * static_cast<float>(i);
            p.Fill(Shape::RoundBox({x, 0.5f}, {0.012f, 0.09f}, 0.0f), Hex(0xC9A77A));
        }
    }
    const glm::vec2 faces[] = {{0.42f, 0.32f}, {1.2f, 0.66f}, {0.9f, 0.22f}};
    // Drawn after the walls so the faces cover them. The positions are the same on all three maps,
    // and eyes and mouth are offsets from the face's centre.
    for (const glm::vec2& f : faces) {
        p.Fill(Shape::Circle(f, 0.075f), Hex(0xF4F1E8));
        p.Fill(Shape::Circle(f + glm::vec2(-0.025f, -0.015f), 0.014f), Hex(0x111111));
        p.Fill(Shape::Circle(f + glm::vec2(0.025f, -0.015f), 0.014f), Hex(0x111111));
        p.Fill(Shape::Ellipse(f + glm::vec2(0.0f, 0.03f), {0.03f, 0.015f}), Hex(0x8A1010));
    }
    // The player's start.
    p.Fill(Shape::Circle({0.2f, 0.8f}, 0.05f), Hex(0x3CB4FF));
}

} // namespace

// The names become file names, so each must be unique. Lambdas run inside Square and Wide, before
// the push, which is why capturing loop variables is enough here.
std::vector<UiArt::Sprite> UiArt::DrawAll() {
    std::vector<Sprite> out;
    // A plain white block needs no smoothing, so it is made at final size with a factor of 1.
    out.push_back({"white", Picture(4, 4, kWhite), 1});
    out.push_back(Square("joystick_base", 256, [](Painter& p) {
        p.Fill(Shape::Circle({0.5f, 0.5f}, 0.45f), Hex(0xFFFFFF, 0.16f));
        p.Stroke(Shape::Circle({0.5f, 0.5f}, 0.45f), 0.05f, Hex(0xFFFFFF, 0.85f));
        for (int i = 0; i < 4; ++i) {
            const float a = kPi * 0.5f * static_cast<float>(i);
            const glm::vec2 dir(std::cos(a), std::sin(a));
            const glm::vec2 side(-dir.y, dir.x);
            // Each arrowhead points outwards along dir, with its base 0.06 behind the tip and 0.05
            // to either side. The tips at 0.38 stay inside the ring at 0.45.
            const glm::vec2 tip = glm::vec2(0.5f) + dir * 0.38f;
            p.Fill(Shape::Polygon({tip, tip - dir * 0.06f + side * 0.05f, tip - dir * 0.06f - side * 0.05f}),
                   Hex(0xFFFFFF, 0.6f));
        }
    }));
    out.push_back(Square("joystick_knob", 128, [](Painter& p) {
        const Shape disc = Shape::Circle({0.5f, 0.5f}, 0.44f);
        p.Fill(disc.Grown(0.03f), Hex(0x000000, 0.3f), 0.05f);
        p.Fill(disc, Radial(kWhite, Hex(0xC8C8C8), {0.42f, 0.38f}, 0.55f));
        p.Stroke(disc, 0.03f, Hex(0x9A9A9A));
    }));
    // 96 x 96 with corners of radius 24 and a 3-pixel rim: a 9-slice border of 32 pixels keeps the
    // corners whole.
    out.push_back(Square("button", 96, [](Painter& p) {
        const Shape box = Shape::RoundBox({0.5f, 0.5f}, {0.48f, 0.48f}, 0.25f);
        p.Fill(box, Hex(0x8A8A8A));
        p.Fill(box.Grown(-0.031f), Vertical(kWhite, Hex(0xD4D4D4), 0.05f, 0.95f));
        // The gloss ends at y = 0.26, which is 25 of 96 pixels, so it lies in the upper border of
        // the 9-slice and keeps its height when the button grows.
        p.Fill(Shape::RoundBox({0.5f, 0.2f}, {0.36f, 0.06f}, 0.06f), Hex(0xFFFFFF, 0.5f), 0.03f);
    }));
    // 128 x 128, corners of radius 20, a 3-pixel rim: 9-slice border of 32 pixels.
    out.push_back(Square("panel", 128, [](Painter& p) {
        const Shape box = Shape::RoundBox({0.5f, 0.5f}, {0.485f, 0.485f}, 0.156f);
        p.Fill(box, Hex(0x9A9A9A, 0.95f));
        p.Fill(box.Grown(-0.023f), Vertical(Hex(0xFFFFFF, 0.92f), Hex(0xE6E6E6, 0.92f), 0.0f, 1.0f));
    }));
    // Slider track and fill: 256 x 32 capsules; the fill is cut from the left by the widget.
    out.push_back(Wide("slider_track", 256, 32, [](Painter& p) {
        const Shape bar = Shape::Capsule({0.5f, 0.5f}, {7.5f, 0.5f}, 0.42f);
        p.Fill(bar, Hex(0x505050, 0.85f));
        // The inner shade sits lower but ends at 0.62 + 0.3 = 0.92, the same as the bar's bottom
        // edge, so it reads as a hollow and does not spill out.
        p.Fill(Shape::Capsule({0.5f, 0.62f}, {7.5f, 0.62f}, 0.3f), Hex(0x303030, 0.6f), 0.05f);
    }));
    out.push_back(Wide("slider_fill", 256, 32, [](Painter& p) {
        // The same end points as the track but a radius smaller by 0.04, so a thin line of track
        // stays visible round the fill.
        const Shape bar = Shape::Capsule({0.5f, 0.5f}, {7.5f, 0.5f}, 0.38f);
        p.Fill(bar, Vertical(kWhite, Hex(0xCFCFCF), 0.1f, 0.9f));
    }));
    out.push_back(Square("slider_handle", 64, [](Painter& p) {
        const Shape disc = Shape::Circle({0.5f, 0.5f}, 0.4f);
        // The shadow is shifted down as well as grown, which makes the handle look raised above
        // the track.
        p.Fill(disc.Moved({0.0f, 0.03f}).Grown(0.03f), Hex(0x000000, 0.35f), 0.06f);
        p.Fill(disc, Radial(kWhite, Hex(0xD0D0D0), {0.42f, 0.38f}, 0.5f));
        p.Stroke(disc, 0.04f, Hex(0x8A8A8A));
    }));
    for (bool on : {true, false}) {
        out.push_back(Wide(on ? "toggle_on" : "toggle_off", 128, 64, [on](Painter& p) {
            const Shape track = Shape::Capsule({0.5f, 0.5f}, {1.5f, 0.5f}, 0.42f);
            p.Fill(track, on ? Hex(0x3CB44E) : Hex(0x8A8A8A));
            p.Fill(Shape::Capsule({0.5f, 0.62f}, {1.5f, 0.62f}, 0.28f), Hex(0x000000, 0.15f), 0.05f);
            // The unit width is 2, and the knob rests on the centre of one of the track's round
            // ends, so the margin of 0.08 is even around it.
            const glm::vec2 knob(on ? 1.5f : 0.5f, 0.5f);
            p.Fill(Shape::Circle(knob + glm::vec2(0.0f, 0.03f), 0.36f), Hex(0x000000, 0.3f), 0.05f);
            p.Fill(Shape::Circle(knob, 0.34f), Radial(kWhite, Hex(0xDADADA), knob - 0.1f, 0.4f));
        }));
    }
    // The rewarded boosts: a double chevron for the speed boost, a heart with a cross for the refill.
    out.push_back(Square("button_speed", 128, [](Painter& p) {
        const auto chevron = [](float x) {
            // A band 0.1 wide, measured along x, with its point on the right. The second one
            // starts 0.18 further on, which leaves a gap of 0.08 between the two.
            return Shape::Polygon({{x, 0.28f}, {x + 0.16f, 0.5f}, {x, 0.72f}, {x - 0.1f, 0.72f}, {x + 0.06f, 0.5f},
                                   {x - 0.1f, 0.28f}});
        };
        TouchButton(p, chevron(0.44f) | chevron(0.62f));
    }));
    out.push_back(Square("button_health", 128, [](Painter& p) {
        const Shape disc = Shape::Circle({0.5f, 0.5f}, 0.46f);
        p.Fill(disc, Hex(0xFFFFFF, 0.3f));
        p.Stroke(disc, 0.04f, Hex(0xFFFFFF, 0.85f));
        // The disc matches the one in TouchButton, but that helper paints its icon white, so the
        // red heart and its cross are layered here by hand.
        const Shape heart = Scaled(Heart(), 0.62f);
        p.Fill(heart.Grown(0.03f), kShadow, 0.04f);
        p.Fill(heart, Radial(Hex(0xFF6A6A), Hex(0xB00A14), {0.42f, 0.4f}, 0.35f));
        p.Fill(Shape::RoundBox({0.5f, 0.5f}, {0.1f, 0.03f}, 0.01f) | Shape::RoundBox({0.5f, 0.5f}, {0.03f, 0.1f}, 0.01f),
               kWhite);
    }));
    // A ring round a round button, tinted by the HUD: a running boost, or the glow that calls.
    out.push_back(Square("ring_boost", 128, [](Painter& p) {
        const Shape ring = Shape::Circle({0.5f, 0.5f}, 0.46f);
        // The wide faint stroke lies under a narrow opaque one of the same radius, which gives the
        // ring a soft halo. Both are white so that a tint colours them alike.
        p.Stroke(ring, 0.1f, Hex(0xFFFFFF, 0.4f));
        p.Stroke(ring, 0.05f, kWhite);
    }));
    // The small tag over a boost button ("FREE", "AD"), tinted by the HUD; 96 x 40.
    out.push_back(Wide("badge", 96, 40, [](Painter& p) {
        // 96 / 40 makes the unit width 2.4, so the capsule from 0.04 to 2.36 leaves an equal
        // margin on both ends.
        const Shape tag = Shape::Capsule({0.5f, 0.5f}, {1.9f, 0.5f}, 0.46f);
        p.Fill(tag.Grown(0.03f), kShadow, 0.04f);
        p.Fill(tag, Vertical(kWhite, Hex(0xD8D8D8), 0.05f, 0.95f));
    }));
    out.push_back(Square("icon_jump", 128, [](Painter& p) { Glyph(p, JumpArrow()); }));
    out.push_back(Square("icon_run", 128, [](Painter& p) { Glyph(p, Runner()); }));
    // Drawn without the corner fill, so the icon is a round coin on a transparent ground; the
    // sprite for the mesh further down asks for the fill.
    out.push_back(Square("icon_coin", 128, [](Painter& p) { Coin(p, false); }));
    out.push_back(Square("icon_heart", 128, [](Painter& p) {
        const Shape heart = Heart();
        p.Fill(heart.Grown(0.03f), kShadow, 0.04f);
        p.Fill(heart, Radial(Hex(0xFF6A6A), Hex(0xB00A14), {0.38f, 0.34f}, 0.5f));
        p.Fill(Shape::Ellipse({0.33f, 0.32f}, {0.07f, 0.045f}), Hex(0xFFFFFF, 0.6f), 0.03f);
    }));
    out.push_back(Square("icon_settings", 128, [](Painter& p) { Glyph(p, Gear()); }));
    out.push_back(Square("icon_pause", 128, [](Painter& p) {
        Glyph(p, Shape::RoundBox({0.36f, 0.5f}, {0.08f, 0.3f}, 0.03f) |
                     Shape::RoundBox({0.64f, 0.5f}, {0.08f, 0.3f}, 0.03f));
    }));
    // An ally's marker over walls: a green disc with the runner; a grey one with a cross once caught.
    out.push_back(Square("ally_marker", 128, [](Painter& p) {
        const Shape disc = Shape::Circle({0.5f, 0.5f}, 0.44f);
        p.Fill(disc.Grown(0.03f), kShadow, 0.04f);
        p.Fill(disc, Radial(Hex(0x7BE08A), Hex(0x2E8B3E), {0.42f, 0.38f}, 0.5f));
        // The runner is reduced to 0.7 to fit inside the disc, and Glyph adds its dark rim after
        // the scaling, so the rim keeps its usual width.
        Glyph(p, Scaled(Runner(), 0.7f));
    }));
    out.push_back(Square("ally_dead", 128, [](Painter& p) {
        const Shape disc = Shape::Circle({0.5f, 0.5f}, 0.44f);
        p.Fill(disc.Grown(0.03f), kShadow, 0.04f);
        p.Fill(disc, Radial(Hex(0xA0A0A0), Hex(0x505050), {0.42f, 0.38f}, 0.5f));
        const float w = 0.07f;
        Glyph(p, Shape::Polyline({{0.32f, 0.32f}, {0.68f, 0.68f}}, w, w) |
                     Shape::Polyline({{0.68f, 0.32f}, {0.32f, 0.68f}}, w, w),
              Hex(0xD01820));
    }));
    out.push_back(Square("button_jump", 128, [](Painter& p) { TouchButton(p, Scaled(JumpArrow(), 0.6f)); }));
    out.push_back(Square("button_run", 128, [](Painter& p) { TouchButton(p, Scaled(Runner(), 0.6f)); }));
    // The lit ring round a button that is switched on; tinted by the HUD.
    out.push_back(Square("ring_on", 128, [](Painter& p) {
        const Shape ring = Shape::Circle({0.5f, 0.5f}, 0.45f);
        p.Stroke(ring, 0.09f, Hex(0xFFFFFF, 0.35f));
        p.Stroke(ring, 0.045f, kWhite);
    }));
    // The menu's pictures.
    out.push_back(
        Square("card_selected", 128, [](Painter& p) { Card(p, Hex(0xFFE27A), Hex(0xF2B630), Hex(0x8A5A00)); }));
    out.push_back(Square("card_unselected", 128,
                         [](Painter& p) { Card(p, Hex(0x3A4256, 0.95f), Hex(0x232838, 0.95f), Hex(0x9AA4BC)); }));
    out.push_back(Square("pip_on", 32, [](Painter& p) {
        p.Fill(Shape::RoundBox({0.5f, 0.5f}, {0.42f, 0.42f}, 0.12f),
               Vertical(Hex(0x7CEB6A), Hex(0x2E9E3A), 0.1f, 0.9f));
    }));
    out.push_back(Square("pip_off", 32, [](Painter& p) {
        p.Fill(Shape::RoundBox({0.5f, 0.5f}, {0.42f, 0.42f}, 0.12f), Hex(0x3A3F4C, 0.9f));
        p.Stroke(Shape::RoundBox({0.5f, 0.5f}, {0.38f, 0.38f}, 0.1f), 0.05f, Hex(0x7A8294));
    }));
    out.push_back(Square("icon_music_on", 128, [](Painter& p) { Glyph(p, Note()); }));
    out.push_back(Square("icon_music_off", 128, [](Painter& p) {
        // The grey note goes first and the red cross second, so the cross and its rim lie on top.
        Glyph(p, Note(), Hex(0xB0B0B0));
        Glyph(p, Cross({0.72f, 0.72f}, 0.12f), Hex(0xE04040));
    }));
    out.push_back(Square("icon_sound_on", 128, [](Painter& p) { Glyph(p, Speaker() | Waves()); }));
    out.push_back(Square("icon_sound_off", 128, [](Painter& p) {
        Glyph(p, Speaker(), Hex(0xB0B0B0));
        // The cross takes the place of the sound waves, to the right of the speaker.
        Glyph(p, Cross({0.72f, 0.5f}, 0.12f), Hex(0xE04040));
    }));
    out.push_back(Square("icon_random", 128, [](Painter& p) {
        const Shape die = Shape::RoundBox({0.5f, 0.5f}, {0.36f, 0.36f}, 0.08f);
        p.Fill(die.Grown(0.03f), kShadow, 0.04f);
        p.Fill(die, Vertical(kWhite, Hex(0xD8D8D8), 0.15f, 0.85f));
        for (const glm::vec2 c : {glm::vec2(0.32f, 0.32f), glm::vec2(0.68f, 0.32f), glm::vec2(0.5f, 0.5f),
                                  glm::vec2(0.32f, 0.68f), glm::vec2(0.68f, 0.68f)}) {
            p.Fill(Shape::Circle(c, 0.065f), Hex(0x202020));
        }
    }));
    out.push_back(Square("icon_back", 128, [](Painter& p) {
        Glyph(p, Shape::Polygon({{0.18f, 0.5f},
                                 {0.5f, 0.2f},
                                 {0.5f, 0.38f},
                                 {0.82f, 0.38f},
                                 {0.82f, 0.62f},
                                 {0.5f, 0.62f},
                                 {0.5f, 0.8f}}));
    }));
    out.push_back(Square("icon_info", 128, [](Painter& p) {
        Glyph(p, Shape::Circle({0.5f, 0.5f}, 0.4f).Outline(0.05f) | Shape::Circle({0.5f, 0.3f}, 0.06f) |
                     Shape::RoundBox({0.5f, 0.6f}, {0.05f, 0.17f}, 0.03f));
    }));
    for (bool left : {true, false}) {
        out.push_back(Square(left ? "arrow_left" : "arrow_right", 128, [left](Painter& p) {
            // The two sets of numbers mirror each other about 0.5: 0.22 and 0.78 for the tip, 0.7
            // and 0.3 for the back. Change them in pairs to keep the arrows symmetrical.
            const float tip = left ? 0.22f : 0.78f;
            const float back = left ? 0.7f : 0.3f;
            Glyph(p, Shape::Polygon({{tip, 0.5f}, {back, 0.16f}, {back, 0.84f}}));
        }));
    }
    out.push_back(Square("focus_ring", 128, [](Painter& p) {
        // Only a stroke is drawn, so whatever the ring is laid over remains visible through the
        // middle.
        p.Stroke(Shape::RoundBox({0.5f, 0.5f}, {0.46f, 0.46f}, 0.14f), 0.045f, Hex(0x40D0FF));
    }));
    // The upper limit matches the three colours in each of the tables in MapPicture; a fourth map
    // needs entries there first.
    for (int map = 0; map < 3; ++map) {
        out.push_back(Wide("map_" + std::to_string(map), 256, 144, [map](Painter& p) { MapPicture(p, map); }));
    }
    // Red at the edges, clear in the middle: laid over the whole screen when a monster is near.
    out.push_back({"red_alert",
                   [] {
                       Picture picture(512, 288);
                       for (int y = 0; y < 288; ++y) {
                           for (int x = 0; x < 512; ++x) {
                               // Pixel centres are mapped to -1 to 1 on both axes, so the shape
                               // follows the screen's proportions and is symmetrical.
                               const float u = (static_cast<float>(x) + 0.5f) / 256.0f - 1.0f;
                               const float v = (static_cast<float>(y) + 0.5f) / 144.0f - 1.0f;
                               const float r = std::sqrt(u * u * 0.8f + v * v * 0.9f);
                               // Fully clear up to r = 0.55. In the middle of the left edge r is
                               // 0.89, so t is 0.57 and the smoothed alpha about 0.55; in the
                               // corners t reaches 1 and alpha 0.9. The curve is flat at both
                               // ends, so no line shows where the red begins.
                               const float t = std::clamp((r - 0.55f) / 0.6f, 0.0f, 1.0f);
                               picture.Set(x, y, glm::vec4(0.85f, 0.02f, 0.02f, 0.9f * t * t * (3.0f - 2.0f * t)));
                           }
                       }
                       return picture;
                   }(),
                   1});
    // Blood at the screen's edges in three steps of injury, each reaching further in; laid over one
    // another, so the lighter steps show through the heavier.
    const struct {
        const char* name;
        float reach; // where the blood starts, as a fraction of the way from the centre to the edge
        std::uint32_t seed;
    } bloods[] = {{"blood_light", 0.95f, 11}, {"blood_medium", 0.78f, 12}, {"blood_heavy", 0.6f, 13}};
    for (const auto& blood : bloods) {
        out.push_back({blood.name,
                       [&blood] {
                           Picture picture(512, 288);
                           for (int y = 0; y < 288; ++y) {
                               for (int x = 0; x < 512; ++x) {
                                   const float u = (static_cast<float>(x) + 0.5f) / 256.0f - 1.0f;
                                   const float v = (static_cast<float>(y) + 0.5f) / 144.0f - 1.0f;
                                   // The larger of the two distances gives a rectangular frame.
                                   // The factor of 0.9 makes the left and right edges count as
                                   // less far out, so blood is thinner there than at the top and
                                   // bottom.
                                   const float r = std::max(std::abs(u) * 0.9f, std::abs(v));
                                   // Ragged edge: drips and blots from two layers of noise.
                                   const float n = Noise::Fbm(static_cast<float>(x) / 24.0f,
                                                              static_cast<float>(y) / 24.0f, 32, 16, 3, blood.seed);
                                   const float t =
                                       std::clamp((r - blood.reach + 0.35f * (n - 0.5f)) / 0.12f, 0.0f, 1.0f);
                                   // The same noise sets the brightness, so places where the blood
                                   // reaches further in are also a lighter red.
                                   const float shade = 0.35f + 0.3f * n;
                                   picture.Set(x, y, glm::vec4(shade, 0.0f, 0.01f, 0.85f * t));
                               }
                           }
                           return picture;
                       }(),
                       1});
    }
    out.push_back(Square("coin", 256, [](Painter& p) { Coin(p, true); }));
    out.push_back({"noise",
                   [] {
                       Picture picture(256, 256);
                       for (int y = 0; y < 256; ++y) {
                           for (int x = 0; x < 256; ++x) {
                               // The hash depends only on the position and a fixed seed, so the
                               // grain is the same on each run. The scaling lifts it off black: a
                               // hash of 0 gives a grey of 0.15.
                               const float v = 0.15f + 0.7f * Noise::Hash(x, y, 99);
                               picture.Set(x, y, glm::vec4(v, v, v, 1.0f));
                           }
                       }
                       return picture;
                   }(),
                   1});
    return out;
}

} // namespace assetgen
