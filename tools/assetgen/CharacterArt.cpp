/*
 * Paints portrait cards for characters from simple shapes, in coordinates where the card is the
 * unit square and y grows downwards. Draw looks an id up in Table and runs the matching function,
 * or Generic when there is none; KnownIds is built from the same table, so a new entry serves
 * both. Later fills cover earlier ones, so the drawing functions work from the background forwards
 * and the order of their calls is part of the picture. Random details come from generators and
 * noise with constant seeds.
 */
#include "CharacterArt.h"

#include <cmath>
#include <functional>
#include <glm/geometric.hpp>
#include <map>

#include "Drawing.h"
#include "Noise.h"
#include "Rng.h"

namespace assetgen {
namespace {

constexpr float kPi = 3.14159265f;

// Fills the background, so it must come first. The box reaches from -0.1 to 1.1 on both axes,
// which keeps its edges outside the card. The gradient is centred a little above the middle,
// behind the head.
void Card(Painter& p, std::uint32_t inner, std::uint32_t outer) {
    p.Fill(Shape::RoundBox({0.5f, 0.5f}, {0.6f, 0.6f}, 0.0f), Radial(Hex(inner), Hex(outer), {0.5f, 0.42f}, 0.75f));
}

void Rays(Painter& p, glm::vec2 centre, glm::vec4 colour, int count) {
    for (int i = 0; i < count; ++i) {
        const float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(count);
        const float b = a + kPi / static_cast<float>(count);
        p.Fill(Shape::Polygon({centre, centre + glm::vec2(std::cos(a), std::sin(a)) * 1.2f,
                               centre + glm::vec2(std::cos(b), std::sin(b)) * 1.2f}),
               colour);
    }
}

void Axeman(Painter& p) {
    Card(p, 0x6A8AAA, 0x16222E);
    const glm::vec4 ink = Hex(0x140C08);
    const glm::vec4 skin = Hex(0xE2A878);
    // Axe behind the shoulder: handle, then a broad steel head.
    const Shape handle = Shape::Capsule({0.72f, 0.98f}, {0.86f, 0.16f}, 0.028f);
    // Outlines are made by filling a slightly grown copy in ink and then the shape itself on top,
    // which leaves a rim of 0.012. In the other order the ink would bury the shape. The same pair
    // of fills is used throughout.
    p.Fill(handle.Grown(0.012f), ink);
    // The grain is a sine down the handle, mapped to 0 to 1 for the mix; one band repeats about
    // every 0.07 of the card's height.
    p.Fill(handle, [](glm::vec2 q) { return Mix(Hex(0x9A6A32), Hex(0x5A3A18), 0.5f + 0.5f * std::sin(q.y * 90.0f)); });
    const Shape blade = Shape::Polygon({{0.84f, 0.17f}, {0.97f, 0.04f}, {1.02f, 0.4f}, {0.87f, 0.3f}});
    p.Fill(blade.Grown(0.012f), ink);
    p.Fill(blade, Radial(Hex(0xF0F4F8), Hex(0x7A8490), {0.97f, 0.2f}, 0.25f));
    p.Fill(Shape::Polyline({{0.97f, 0.05f}, {1.0f, 0.22f}, {1.01f, 0.39f}}, 0.01f, 0.01f), Hex(0xFFFFFF, 0.8f));

    const Shape torso = Shape::RoundBox({0.5f, 1.02f}, {0.38f, 0.32f}, 0.16f);
    p.Fill(torso.Grown(0.014f), ink);
    // The fraction of each scaled coordinate marks the first 30 % of a check, with 14 checks per
    // unit. One stripe darkens by 0.3 and a crossing by 0.6. fmod keeps the sign of its input, so
    // the added 10 keeps x positive left of the card; without it, negative x would be one solid
    // stripe.
    p.Fill(torso, [](glm::vec2 q) {
        // Red flannel check.
        const bool a = std::fmod(q.x * 14.0f + 10.0f, 1.0f) < 0.3f;
        const bool b = std::fmod(q.y * 14.0f, 1.0f) < 0.3f;
        const float dark = (a ? 0.3f : 0.0f) + (b ? 0.3f : 0.0f);
        return Mix(Hex(0xC02A22), Hex(0x200606), dark);
    });
    const Shape neck = Shape::RoundBox({0.5f, 0.67f}, {0.08f, 0.06f}, 0.03f);
    p.Fill(neck, Mix(skin, ink, 0.25f));
    const Shape head = Shape::Ellipse({0.5f, 0.44f}, {0.165f, 0.2f});
    p.Fill(head.Grown(0.014f), ink);
    p.Fill(head, Skin(skin, {0.5f, 0.42f}, 0.22f, 12));
    const Shape beard =
        (Shape::Ellipse({0.5f, 0.56f}, {0.19f, 0.18f}) - Shape::HalfPlane({0.0f, 0.47f}, {1.0f, 0.47f})) |
        Shape::Ellipse({0.5f, 0.47f}, {0.1f, 0.03f});
    // The beard is an ellipse cut off at y = 0.47, joined with a flat moustache. Its cutting line
    // runs left to right and the hat's runs right to left, so that the beard keeps what lies below
    // its cut and the hat what lies above.
    p.Fill(beard.Grown(0.012f), ink);
    p.Fill(beard, [](glm::vec2 q) {
        // The noise varies 7.5 times faster across than down, which stretches it into upright
        // strands.
        const float strand = Noise::Value(q.x * 90.0f, q.y * 12.0f, 4096, 5);
        return Mix(Hex(0x7A4420), Hex(0x3A1E0A), strand);
    });
    p.Fill(Shape::Ellipse({0.5f, 0.55f}, {0.05f, 0.022f}), Hex(0x3A0A08));
    for (float x : {0.44f, 0.56f}) {
        p.Fill(Shape::Circle({x, 0.41f}, 0.022f), Hex(0xFFFFFF));
        p.Fill(Shape::Circle({x + 0.004f, 0.412f}, 0.013f), ink);
        // The brows tilt by opposite angles, chosen by the side of the centre line, so the face
        // stays symmetrical.
        p.Fill(Shape::RoundBox({x, 0.37f}, {0.04f, 0.012f}, 0.01f, x < 0.5f ? 0.2f : -0.2f), Hex(0x4A2810));
    }
    p.Fill(Shape::Ellipse({0.5f, 0.46f}, {0.03f, 0.035f}), Mix(skin, Hex(0xC04030), 0.3f));
    const Shape hat =
        Shape::RoundBox({0.5f, 0.27f}, {0.18f, 0.11f}, 0.1f) - Shape::HalfPlane({1.0f, 0.32f}, {0.0f, 0.32f});
    p.Fill(hat.Grown(0.012f), ink);
    p.Fill(hat, [](glm::vec2 q) { return Mix(Hex(0x2E6A44), Hex(0x1A3A26), 0.5f + 0.5f * std::sin(q.x * 120.0f)); });
    p.Fill(Shape::RoundBox({0.5f, 0.31f}, {0.19f, 0.035f}, 0.03f), Hex(0x245236));
    p.Fill(Shape::Circle({0.5f, 0.155f}, 0.035f), Hex(0xE8E0D0));
    // The fist holding the handle.
    const Shape fist = Shape::Ellipse({0.77f, 0.72f}, {0.065f, 0.055f});
    // Painted last to lie over both handle and shirt. At y = 0.72 the handle's centre is at x of
    // about 0.764, so the fist at 0.77 closes around it; moving one means moving the other.
    p.Fill(fist.Grown(0.012f), ink);
    p.Fill(fist, Skin(skin, {0.77f, 0.72f}, 0.07f, 13));
}

void Spider(Painter& p) {
    Card(p, 0x4A7A3A, 0x0A160A);
    // A web across the card.
    const glm::vec4 silk = Hex(0xE0F0E0, 0.22f);
    const glm::vec2 hub(0.5f, 0.42f);
    for (int i = 0; i < 12; ++i) {
        const float a = 2.0f * kPi * static_cast<float>(i) / 12.0f;
        p.Fill(Shape::Capsule(hub, hub + glm::vec2(std::cos(a), std::sin(a)) * 0.9f, 0.003f), silk);
    }
    // Rings grow in steps of 0.07 up to 0.42, well inside the spokes, which reach 0.9 and leave
    // the card.
    for (int ring = 1; ring < 7; ++ring) {
        p.Stroke(Shape::Circle(hub, 0.07f * static_cast<float>(ring)), 0.005f, silk);
    }
    const glm::vec4 body = Hex(0x141414);
    const glm::vec4 sheen = Hex(0x3A3A48);
    // side is -1 and then 1, and every horizontal offset is multiplied by it, so one set of
    // numbers draws both halves. Later functions mirror their parts the same way.
    for (int side = -1; side <= 1; side += 2) {
        for (int i = 0; i < 4; ++i) {
            // a spreads the knees. On the right side the first leg goes from (0.59, 0.45) up to a
            // knee at y = 0.222 and a foot at 0.422, while the last bends at 0.51 and stands at
            // 0.86. The hips lie within the abdomen or head, which are painted later and hide the
            // joints.
            const float a = -0.9f + 0.55f * static_cast<float>(i);
            const glm::vec2 hip(0.5f + side * 0.09f, 0.45f + 0.03f * static_cast<float>(i));
            const glm::vec2 knee = hip + glm::vec2(side * (0.22f + 0.02f * i), -0.12f + a * 0.12f);
            const glm::vec2 foot = knee + glm::vec2(side * 0.12f, 0.2f + 0.05f * static_cast<float>(i));
            const Shape leg = Shape::Polyline({hip, knee, foot}, 0.028f, 0.012f);
            p.Fill(leg, body);
            p.Fill(Shape::Polyline({hip, knee}, 0.008f, 0.004f).Moved({0.0f, -0.012f}), sheen);
        }
    }
    const Shape abdomen = Shape::Ellipse({0.5f, 0.66f}, {0.2f, 0.23f});
    p.Fill(abdomen, Radial(sheen, body, {0.44f, 0.58f}, 0.22f));
    // Two triangles meeting tip to tip at the abdomen's centre form the hourglass mark.
    p.Fill(Shape::Polygon({{0.44f, 0.58f}, {0.56f, 0.58f}, {0.5f, 0.66f}}) |
               Shape::Polygon({{0.44f, 0.74f}, {0.56f, 0.74f}, {0.5f, 0.66f}}),
           Hex(0xD01818));
    const Shape head = Shape::Circle({0.5f, 0.39f}, 0.13f);
    p.Fill(head, Radial(sheen, body, {0.45f, 0.33f}, 0.14f));
    struct Eye {
        glm::vec2 at;
        float r;
    };
    for (const Eye& e : {Eye{{0.455f, 0.37f}, 0.032f}, Eye{{0.545f, 0.37f}, 0.032f}, Eye{{0.405f, 0.34f}, 0.018f},
                         Eye{{0.595f, 0.34f}, 0.018f}, Eye{{0.47f, 0.31f}, 0.014f}, Eye{{0.53f, 0.31f}, 0.014f},
                         Eye{{0.39f, 0.39f}, 0.012f}, Eye{{0.61f, 0.39f}, 0.012f}}) {
        // An eye is three layers: a glow of twice the radius, the ball, and a glint. Offsets are
        // fractions of the radius, so small eyes keep the same look, and subtracting them from
        // both coordinates moves the highlight up and left.
        p.Fill(Shape::Circle(e.at, e.r * 2.0f), Hex(0xFF2010, 0.35f), 0.03f);
        p.Fill(Shape::Circle(e.at, e.r), Radial(Hex(0xFF8060), Hex(0xA00808), e.at - e.r * 0.3f, e.r));
        p.Fill(Shape::Circle(e.at - e.r * 0.35f, e.r * 0.3f), Hex(0xFFFFFF, 0.9f));
    }
    for (int side = -1; side <= 1; side += 2) {
        p.Fill(
            Shape::Polyline({{0.5f + side * 0.03f, 0.46f}, {0.5f + side * 0.045f, 0.51f}, {0.5f + side * 0.02f, 0.55f}},
                            0.016f, 0.004f),
            Hex(0xD8D0B0));
    }
}

void Zombie(Painter& p) {
    // The generator first places the skin blotches and is then handed to both DrawEye calls, so
    // changing the number of blotches can change the eyes as well.
    Rng rng(33);
    Card(p, 0x7A5A8A, 0x160A1E);
    const glm::vec4 ink = Hex(0x0A0A06);
    const glm::vec4 skin = Hex(0x8CAA6A);
    // Arms reaching out of the card towards the viewer.
    for (int side = -1; side <= 1; side += 2) {
        const glm::vec2 shoulder(0.5f + side * 0.3f, 0.86f);
        const glm::vec2 wrist(0.5f + side * 0.4f, 0.58f);
        const Shape sleeve = Shape::Polyline({shoulder, wrist + glm::vec2(0.0f, 0.08f)}, 0.085f, 0.07f);
        p.Fill(sleeve.Grown(0.012f), ink);
        p.Fill(sleeve, Hex(0x3A5A86));
        const Shape hand = Shape::Ellipse(wrist, {0.07f, 0.06f});
        Shape fingers = hand;
        for (int f = 0; f < 4; ++f) {
            const float x = wrist.x - 0.05f + 0.033f * static_cast<float>(f);
            // The fingers are joined to the hand before the outline is drawn, so ink runs around
            // the whole silhouette. Outlining them one by one would draw lines across the palm.
            fingers =
                fingers | Shape::Capsule({x, wrist.y}, {x + side * 0.01f, wrist.y - 0.1f - 0.01f * (f % 2)}, 0.016f);
        }
        p.Fill(fingers.Grown(0.012f), ink);
        p.Fill(fingers, Skin(skin, wrist, 0.12f, 34));
    }
    const Shape torso = Shape::RoundBox({0.5f, 1.0f}, {0.26f, 0.28f}, 0.12f);
    // The polygon runs from the bottom left along a zigzag, whose y alternates between 0.74 and
    // 0.79, to the bottom right. Intersected with the torso it gives a shirt with a ragged
    // neckline; the torso starts at 0.72, so skin shows above the tears.
    std::vector<glm::vec2> tear{{0.3f, 1.1f}};
    for (int i = 0; i <= 10; ++i) {
        tear.emplace_back(0.3f + 0.04f * static_cast<float>(i), 0.74f + ((i % 2) ? 0.05f : 0.0f));
    }
    tear.emplace_back(0.7f, 1.1f);
    const Shape shirt = torso & Shape::Polygon(tear);
    p.Fill(torso.Grown(0.012f), ink);
    p.Fill(torso, Skin(skin, {0.5f, 0.8f}, 0.3f, 35));
    p.Fill(shirt, Hex(0x3A5A86));
    p.Stroke(shirt, 0.01f, ink);

    const Shape head = Shape::RoundBox({0.5f, 0.42f}, {0.17f, 0.2f}, 0.09f, 0.08f);
    p.Fill(head.Grown(0.014f), ink);
    p.Fill(head, Skin(skin, {0.5f, 0.4f}, 0.24f, 36));
    for (int i = 0; i < 5; ++i) {
        const glm::vec2 c = rng.Point({0.37f, 0.28f}, {0.63f, 0.58f});
        const float r = rng.Range(0.012f, 0.025f);
        // Blotches are placed by centre only and may reach past the jaw, so each is clipped to the
        // head.
        p.Fill(Shape::Circle(c, r) & head, Hex(0x5A7A3A, 0.8f));
    }
    // Stitches over the brow, tufts of hair.
    p.Fill(Shape::Polyline({{0.38f, 0.3f}, {0.5f, 0.27f}, {0.6f, 0.3f}}, 0.006f, 0.006f), ink);
    for (int i = 0; i < 5; ++i) {
        const float x = 0.4f + 0.05f * static_cast<float>(i);
        p.Fill(Shape::Capsule({x, 0.26f}, {x + 0.01f, 0.32f}, 0.004f), ink);
    }
    for (int i = 0; i < 6; ++i) {
        const float x = 0.37f + 0.05f * static_cast<float>(i);
        p.Fill(Shape::Polyline({{x, 0.25f}, {x + 0.02f, 0.19f}, {x - 0.01f, 0.16f}}, 0.014f, 0.004f), Hex(0x2A2A1A));
    }
    EyeStyle eye;
    eye.iris = 0.0f;
    eye.pupil = 0.2f;
    eye.sclera = Hex(0xF0F0C8);
    eye.veins = 4;
    eye.centre = {0.43f, 0.4f};
    eye.radii = {0.05f, 0.055f};
    DrawEye(p, eye, rng);
    const Shape droop = Shape::HalfPlane({0.5f, 0.41f}, {0.7f, 0.39f});
    // The style is reused, so iris, pupil, sclera and veins carry over from the first eye. Only
    // the position, size, gaze and the extra shape passed along differ.
    eye.centre = {0.58f, 0.41f};
    eye.radii = {0.04f, 0.038f};
    eye.look = {0.0f, 0.4f};
    DrawEye(p, eye, rng, &droop);
    const Shape mouth = Shape::Polygon({{0.41f, 0.53f}, {0.6f, 0.5f}, {0.58f, 0.57f}, {0.44f, 0.585f}});
    p.Fill(mouth.Grown(0.01f), ink);
    p.Fill(mouth, Hex(0x2A0A08));
    for (float x : {0.46f, 0.52f, 0.56f}) {
        p.Fill(Shape::RoundBox({x, 0.53f}, {0.014f, 0.016f}, 0.004f) & mouth, Hex(0xD8D0A0));
    }
}

void Sizzler(Painter& p) {
    Rng rng(44);
    Card(p, 0x8A3A12, 0x1A0602);
    // Three layers of flame, each a round base with licking tongues.
    auto flame = [](glm::vec2 base, float size, float phase) {
        // Five tongues are blended onto a round base. Every length, the blend width included,
        // scales with size, and phase shifts the sines so that stacked flames do not repeat one
        // outline. Tongue heights stay between 0.32 and 0.68 times size; with size 1 and phase 0
        // the first is 0.5 high.
        Shape shape = Shape::Circle(base, 0.27f * size);
        for (int i = 0; i < 5; ++i) {
            const float x = base.x + size * (-0.22f + 0.11f * static_cast<float>(i));
            const float height = size * (0.5f + 0.18f * std::sin(static_cast<float>(i) * 2.1f + phase));
            const glm::vec2 tip(x + size * 0.06f * std::sin(static_cast<float>(i) + phase), base.y - height);
            shape = shape.Blend(
                Shape::Polyline(
                    {{x, base.y - size * 0.05f}, {(x + tip.x) * 0.5f + size * 0.04f, (base.y + tip.y) * 0.5f}, tip},
                    size * 0.09f, size * 0.01f),
                0.04f * size);
        }
        return shape;
    };
    const Shape outer = flame({0.5f, 0.7f}, 1.0f, 0.0f);
    // The glow goes first, then the flames from large to small. Each smaller flame also sits
    // lower, which keeps its base circle inside the larger one: the circles end at about 0.97,
    // 0.94 and 0.91.
    p.Fill(outer.Grown(0.03f), Hex(0xFF6010, 0.35f), 0.06f);
    p.Fill(outer, Radial(Hex(0xFF7A1A), Hex(0xC8200A), {0.5f, 0.7f}, 0.5f));
    p.Fill(flame({0.5f, 0.74f}, 0.75f, 1.3f), Radial(Hex(0xFFB030), Hex(0xF07010), {0.5f, 0.74f}, 0.4f));
    p.Fill(flame({0.5f, 0.78f}, 0.48f, 2.2f), Radial(Hex(0xFFF8B0), Hex(0xFFD040), {0.5f, 0.8f}, 0.25f));
    const glm::vec4 ink = Hex(0x1A0400);
    for (int side = -1; side <= 1; side += 2) {
        const glm::vec2 c(0.5f + side * 0.1f, 0.62f);
        const Shape eye = Shape::Ellipse(c, {0.055f, 0.06f}) - Lid(c, side, 0.06f, -0.005f, -0.045f);
        p.Fill(eye, ink);
        p.Fill(Shape::Circle(c + glm::vec2(side * -0.01f, 0.015f), 0.014f), Hex(0xFFFFFF));
    }
    const Shape grin = Grin(0.5f, 0.72f, 0.13f, 0.02f, 0.09f);
    p.Fill(grin, ink);
    for (int i = 0; i < 14; ++i) {
        const glm::vec2 c = rng.Point({0.08f, 0.05f}, {0.92f, 0.6f});
        // Sparks that would land on the flame or face are dropped, not moved, so 14 is only an
        // upper limit. A point at (0.6, 0.4) is skipped, while (0.6, 0.1) and (0.1, 0.4) stay. A
        // skipped spark draws no radius from the generator.
        if (std::abs(c.x - 0.5f) < 0.3f && c.y > 0.2f) {
            continue;
        }
        const float r = rng.Range(0.006f, 0.016f);
        p.Fill(Shape::Circle(c, r * 2.5f), Hex(0xFFA020, 0.3f), 0.02f);
        p.Fill(Shape::Circle(c, r), Hex(0xFFF0A0));
    }
}

void BraskBomb(Painter& p) {
    Card(p, 0xF09A3A, 0x5A1E06);
    Rays(p, {0.5f, 0.55f}, Hex(0xFFE0A0, 0.12f), 14);
    const glm::vec4 ink = Hex(0x000000);
    const Shape fuse = Shape::Polyline({{0.64f, 0.26f}, {0.7f, 0.16f}, {0.8f, 0.14f}, {0.84f, 0.07f}}, 0.016f, 0.011f);
    p.Fill(fuse.Grown(0.008f), ink);
    p.Fill(fuse, Hex(0xC8A070));
    // A star-shaped spark with a glow.
    const glm::vec2 spark(0.85f, 0.06f);
    p.Fill(Shape::Circle(spark, 0.1f), Hex(0xFFF080, 0.45f), 0.08f);
    std::vector<glm::vec2> star;
    // Sixteen corners alternate between the radii 0.075 and 0.025, which gives a star with eight
    // points.
    for (int i = 0; i < 16; ++i) {
        const float a = 2.0f * kPi * static_cast<float>(i) / 16.0f;
        const float r = (i % 2 == 0) ? 0.075f : 0.025f;
        star.push_back(spark + glm::vec2(std::cos(a), std::sin(a)) * r);
    }
    p.Fill(Shape::Polygon(star), Hex(0xFFFFE0));
    const Shape cap = Shape::RoundBox({0.6f, 0.3f}, {0.075f, 0.05f}, 0.015f, 0.6f);
    p.Fill(cap.Grown(0.012f), ink);
    p.Fill(cap, Radial(Hex(0xB0B4BC), Hex(0x505860), {0.58f, 0.28f}, 0.1f));
    const Shape bomb = Shape::Circle({0.48f, 0.6f}, 0.33f);
    // The bomb comes after the cap and covers its lower part: the cap's centre is about 0.323 from
    // the bomb's, just inside the radius of 0.33.
    p.Fill(bomb.Grown(0.014f), ink);
    p.Fill(bomb, Radial(Hex(0x4A5060), Hex(0x121418), {0.38f, 0.46f}, 0.42f));
    p.Fill(Shape::Ellipse({0.36f, 0.43f}, {0.07f, 0.045f}), Hex(0xFFFFFF, 0.5f), 0.04f);
    for (int side = -1; side <= 1; side += 2) {
        const glm::vec2 c(0.48f + side * 0.11f, 0.58f);
        const Shape eye = Shape::Ellipse(c, {0.06f, 0.06f}) - Lid(c, side, 0.07f, -0.005f, -0.06f);
        p.Fill(eye, Hex(0xFFFFFF));
        p.Fill(Shape::Circle(c + glm::vec2(-side * 0.012f, 0.015f), 0.025f) & eye, ink);
        // The inner end of each brow is 0.06 lower than the outer one, which makes the scowl. On
        // the right it runs from (0.52, 0.57) to (0.66, 0.51).
        p.Fill(Shape::Capsule(c + glm::vec2(-side * 0.07f, -0.01f), c + glm::vec2(side * 0.07f, -0.07f), 0.018f),
               Hex(0x000000));
    }
    const Shape grin = Grin(0.48f, 0.73f, 0.14f, 0.01f, 0.08f);
    p.Fill(grin, Hex(0x200404));
    // The light fill is shrunk by 0.012, so the dark one beneath remains as the edge of the mouth.
    p.Fill(grin.Grown(-0.012f), Hex(0xF0F0E0));
    for (int i = 1; i < 6; ++i) {
        // Five lines split the mouth's width, 0.34 to 0.62, into six teeth, from x of about 0.387
        // to 0.573. They are longer than the mouth is high and rely on the clip to the grin.
        const float x = 0.34f + 0.28f * static_cast<float>(i) / 6.0f;
        p.Fill(Shape::Capsule({x, 0.7f}, {x, 0.84f}, 0.004f) & grin, Hex(0x200404));
    }
    p.Fill(Shape::Capsule({0.36f, 0.757f}, {0.6f, 0.757f}, 0.004f) & grin, Hex(0x200404));
}

void Prismo(Painter& p) {
    Card(p, 0x1E7A7A, 0x041414);
    // The light it splits: a rainbow fan out of the right facet.
    const glm::vec2 from(0.7f, 0.5f);
    // Each wedge starts at the angle where the last one ended, so the fan has no gaps from -0.25
    // to 0.29 radians. With y pointing down, the first colour is the uppermost. The colours are
    // opaque, so the alpha is replaced by 0.55.
    for (int i = 0; i < 6; ++i) {
        const float a0 = -0.25f + 0.09f * static_cast<float>(i);
        const float a1 = a0 + 0.09f;
        const glm::vec4 hue[] = {Hex(0xFF3838), Hex(0xFF9A20), Hex(0xFFF040),
                                 Hex(0x40E060), Hex(0x3A8AFF), Hex(0xA050FF)};
        p.Fill(Shape::Polygon({from, from + glm::vec2(std::cos(a0), std::sin(a0)) * 0.6f,
                               from + glm::vec2(std::cos(a1), std::sin(a1)) * 0.6f}),
               glm::vec4(glm::vec3(hue[i]), 0.55f));
    }
    const glm::vec2 top(0.44f, 0.07f), right(0.8f, 0.76f), bottom(0.44f, 0.95f), left(0.1f, 0.76f);
    // All four facets share this point, so together they cover the crystal exactly, and moving it
    // reshapes them without opening a gap.
    const glm::vec2 mid(0.47f, 0.7f);
    const Shape crystal = Shape::Polygon({top, right, bottom, left});
    p.Fill(crystal.Grown(0.014f), Hex(0x041010));
    const auto facet = [](glm::vec4 a, glm::vec4 b) {
        // The colours are captured by value because the returned function is used after this
        // call's parameters are gone. The mix runs from 0 at y = 0.07 to 1 at 0.97 and is clamped
        // beyond, so the facets shade on one common scale.
        return [a, b](glm::vec2 q) { return Mix(a, b, std::clamp((q.y - 0.07f) / 0.9f, 0.0f, 1.0f)); };
    };
    p.Fill(Shape::Polygon({top, mid, left}), facet(Hex(0xE8FFFF), Hex(0x60D0E8)));
    p.Fill(Shape::Polygon({top, right, mid}), facet(Hex(0xB0F0FF), Hex(0x3070C0)));
    p.Fill(Shape::Polygon({left, mid, bottom}), facet(Hex(0x80C8F0), Hex(0x4060B0)));
    p.Fill(Shape::Polygon({mid, right, bottom}), facet(Hex(0x5080D0), Hex(0x202A70)));
    for (const auto& [a, b] :
         {std::pair{top, mid}, std::pair{mid, left}, std::pair{mid, right}, std::pair{mid, bottom}}) {
        p.Fill(Shape::Capsule(a, b, 0.004f), Hex(0xFFFFFF, 0.7f));
    }
    p.Stroke(crystal, 0.008f, Hex(0xFFFFFF, 0.8f));
    // Glowing eyes and a small smile on the front facet.
    for (float x : {0.36f, 0.5f}) {
        p.Fill(Shape::Ellipse({x, 0.5f}, {0.05f, 0.06f}), Hex(0xFFFFFF, 0.4f), 0.04f);
        p.Fill(Shape::Ellipse({x, 0.5f}, {0.028f, 0.042f}), Hex(0x102040));
        p.Fill(Shape::Circle({x - 0.008f, 0.488f}, 0.009f), Hex(0xFFFFFF));
    }
    // With y pointing down, angles between 0 and pi lie on the lower half of the ellipse, so this
    // arc curves into a smile.
    p.Fill(Shape::Polyline(Arc({0.43f, 0.56f}, {0.06f, 0.04f}, 0.3f, kPi - 0.3f, 10), 0.009f, 0.009f), Hex(0x102040));
}

void Clasper(Painter& p) {
    Rng rng(77);
    Card(p, 0x3A70B0, 0x08162E);
    for (int i = 0; i < 10; ++i) {
        const glm::vec2 c = rng.Point({0.05f, 0.05f}, {0.95f, 0.95f});
        p.Stroke(Shape::Circle(c, rng.Range(0.01f, 0.03f)), 0.005f, Hex(0xC0E0FF, 0.35f));
    }
    const glm::vec4 ink = Hex(0x1A0602);
    const glm::vec4 shell = Hex(0xD84A28);
    // Legs, then arms to the two great claws.
    for (int side = -1; side <= 1; side += 2) {
        for (int i = 0; i < 3; ++i) {
            const glm::vec2 hip(0.5f + side * 0.22f, 0.7f + 0.04f * static_cast<float>(i));
            const Shape leg = Shape::Polyline(
                {hip, hip + glm::vec2(side * 0.14f, -0.02f), hip + glm::vec2(side * 0.2f, 0.14f)}, 0.022f, 0.01f);
            p.Fill(leg.Grown(0.01f), ink);
            p.Fill(leg, Mix(shell, ink, 0.2f));
        }
        const glm::vec2 claw(0.5f + side * 0.33f, 0.3f);
        const Shape arm =
            Shape::Polyline({{0.5f + side * 0.2f, 0.6f}, {0.5f + side * 0.36f, 0.5f}, claw}, 0.04f, 0.035f);
        p.Fill(arm.Grown(0.012f), ink);
        p.Fill(arm, shell);
        const Shape gap = Shape::Polygon({claw + glm::vec2(0.0f, -0.01f), claw + glm::vec2(side * -0.05f, -0.25f),
                                          claw + glm::vec2(side * 0.12f, -0.22f)});
        // The gap is a wedge with its tip near the claw's base. It reaches higher than the
        // ellipse, whose top is 0.21 above the claw point, so the cut opens the rim and leaves two
        // jaws.
        const Shape pincer = Shape::Ellipse(claw + glm::vec2(0.0f, -0.06f), {0.13f, 0.15f}) - gap;
        p.Fill(pincer.Grown(0.012f), ink);
        p.Fill(pincer, Skin(shell, claw + glm::vec2(0.0f, -0.06f), 0.16f, 78));
        for (int k = 0; k < 3; ++k) {
            p.Fill(Shape::Circle(claw + glm::vec2(side * (0.03f * k - 0.06f), 0.0f + 0.02f * k), 0.008f),
                   Hex(0xFFE0C0, 0.7f));
        }
    }
    const Shape body = Shape::Ellipse({0.5f, 0.65f}, {0.27f, 0.19f});
    for (float x : {0.42f, 0.58f}) {
        // The stalks lean outwards by half their distance from the centre, so their tips land at x
        // = 0.38 and 0.62, the positions written out again for the eyes below. Their lower ends
        // are hidden by the body, which is painted after them.
        const Shape stalk = Shape::Capsule({x, 0.58f}, {x + (x - 0.5f) * 0.5f, 0.4f}, 0.018f);
        p.Fill(stalk.Grown(0.01f), ink);
        p.Fill(stalk, shell);
    }
    p.Fill(body.Grown(0.014f), ink);
    p.Fill(body, Skin(shell, {0.5f, 0.62f}, 0.28f, 79));
    for (int i = 0; i < 8; ++i) {
        const glm::vec2 c = rng.Point({0.32f, 0.55f}, {0.68f, 0.72f});
        const float r = rng.Range(0.01f, 0.02f);
        p.Fill(Shape::Circle(c, r) & body, Hex(0xFFB080, 0.6f));
    }
    for (float x : {0.38f, 0.62f}) {
        const glm::vec2 c(x, 0.38f);
        p.Fill(Shape::Circle(c, 0.052f), ink);
        p.Fill(Shape::Circle(c, 0.04f), Hex(0xFFFFFF));
        // The pupils shift towards the centre line by 0.15 of the eye's distance from it, here
        // 0.018, so both look inwards.
        p.Fill(Shape::Circle(c + glm::vec2((0.5f - x) * 0.15f, 0.01f), 0.02f), ink);
    }
    // This arc takes the upper half of its ellipse, between pi and two pi, and so bends the
    // opposite way to a smile.
    p.Fill(Shape::Polyline(Arc({0.5f, 0.75f}, {0.07f, 0.04f}, kPi + 0.4f, 2.0f * kPi - 0.4f, 10), 0.009f, 0.009f), ink);
}

// A plain head-and-shoulders figure for a character that has no drawing of its own yet.
void Generic(std::string_view id, Painter& p) {
    // An FNV-1a hash of the id gives each name a repeatable colour. Unsigned overflow wraps by
    // definition, and the cast to unsigned char keeps bytes above 127 from being sign-extended on
    // platforms where char is signed.
    std::uint32_t hash = 2166136261u;
    for (char c : id) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    }
    // The mask leaves seven bits per channel, so each channel ends up between 0x40 and 0xBF. The
    // addition cannot carry into the next channel, and the colour is neither near black nor near
    // white.
    const glm::vec4 colour = Hex(0x404040 + (hash & 0x7F7F7F));
    p.Fill(Shape::RoundBox({0.5f, 0.5f}, {0.6f, 0.6f}, 0.0f),
           Radial(Mix(colour, Hex(0xFFFFFF), 0.3f), Mix(colour, Hex(0x000000), 0.7f), {0.5f, 0.4f}, 0.75f));
    const Shape figure = Shape::Circle({0.5f, 0.4f}, 0.17f) | Shape::RoundBox({0.5f, 1.0f}, {0.34f, 0.34f}, 0.18f);
    p.Fill(figure.Grown(0.014f), Hex(0x000000));
    p.Fill(figure, Mix(colour, Hex(0x000000), 0.4f));
}

using DrawFn = void (*)(Painter&);

// The table is built on first use. The transparent comparator std::less<> lets Draw search with a
// string_view without making a std::string first.
const std::map<std::string, DrawFn, std::less<>>& Table() {
    static const std::map<std::string, DrawFn, std::less<>> table{
        {"axeman", Axeman},        {"spider", Spider}, {"zombie", Zombie},  {"sizzler", Sizzler},
        {"brask_bomb", BraskBomb}, {"prismo", Prismo}, {"clasper", Clasper}};
    return table;
}

} // namespace

// The list is copied from the table once and follows the map's sorted order, so it starts with
// axeman and brask_bomb. The returned reference stays valid until the program's statics are
// destroyed.
const std::vector<std::string>& CharacterArt::KnownIds() {
    static const std::vector<std::string> ids = [] {
        std::vector<std::string> out;
        for (const auto& [id, draw] : Table()) {
            out.push_back(id);
        }
        return out;
    }();
    return ids;
}

// Any id is accepted: one without an entry, the empty string included, gets the generic figure and
// no error, so a misspelt id shows up only in the picture.
void CharacterArt::Draw(std::string_view id, Painter& painter) {
    const auto it = Table().find(id);
    if (it == Table().end()) {
        Generic(id, painter);
        return;
    }
    it->second(painter);
}

} // namespace assetgen
