/*
 * Draws the known heads in unit coordinates with y pointing down. Draw finds the id in Table and
 * calls its function, which paints from back to front: parts that tuck behind the head, the head
 * grown a little in ink as a rim, the skin over it, then the features. Swapping two fills
 * therefore changes what hides what. Random detail comes from a fixed-seed generator local to the
 * function and passed on to DrawEye and DrawTeeth, so adding or moving a random call alters the
 * later detail of that face alone. Table and Ids hold the same ids and must be changed together.
 */
#include "FaceArt.h"

#include <cmath>
#include <functional>
#include <glm/geometric.hpp>
#include <map>

#include "Drawing.h"
#include "Rng.h"

namespace assetgen {
namespace {

constexpr float kPi = 3.14159265f;
// Every head gets the same bold rim, so they all read as one family from far away.
constexpr float kRim = 0.02f;

void Meo(Painter& p) {
    Rng rng(101);
    const glm::vec4 skin = Hex(0xDAD4E8);
    const glm::vec4 ink = Hex(0x1A1420);
    // The ears are mirrored about x = 0.5 and melted into the head before any fill, so rim and
    // skin run over both without a seam.
    const Shape ears = Shape::Polygon({{0.10f, 0.40f}, {0.14f, 0.03f}, {0.44f, 0.22f}}) |
                       Shape::Polygon({{0.90f, 0.40f}, {0.86f, 0.03f}, {0.56f, 0.22f}});
    const Shape head = Shape::Circle({0.5f, 0.555f}, 0.405f).Blend(ears, 0.04f);
    // Whiskers stick out past the head, thin but dark.
    for (int side = -1; side <= 1; side += 2) {
        // The head is filled later and hides the whisker roots, which start 0.22 from the centre.
        // The upper whisker rises by 0.05, the middle one runs level and the lower one droops by
        // 0.05.
        for (int i = 0; i < 3; ++i) {
            const float y = 0.60f + 0.04f * static_cast<float>(i);
            const glm::vec2 a(0.5f + side * 0.22f, y);
            const glm::vec2 b(0.5f + side * 0.49f, y - 0.05f + 0.05f * static_cast<float>(i));
            p.Fill(Shape::Polyline({a, (a + b) * 0.5f + glm::vec2(0.0f, -0.015f), b}, 0.008f, 0.003f), ink);
        }
    }
    p.Fill(head.Grown(kRim), ink);
    p.Fill(head, Skin(skin, {0.5f, 0.52f}, 0.45f, 11));
    const glm::vec4 pink = Hex(0xD07898);
    p.Fill(Shape::Polygon({{0.17f, 0.31f}, {0.18f, 0.11f}, {0.35f, 0.22f}}), pink, 0.01f);
    p.Fill(Shape::Polygon({{0.83f, 0.31f}, {0.82f, 0.11f}, {0.65f, 0.22f}}), pink, 0.01f);

    EyeStyle eye;
    eye.radii = {0.115f, 0.13f};
    eye.iris = 0.42f;
    eye.pupil = 0.3f;
    eye.slit = true;
    eye.irisColour = Hex(0xC8D030);
    eye.veins = 8;
    eye.socket = Hex(0x5A4A70, 0.55f);
    eye.centre = {0.33f, 0.44f};
    eye.look = {0.12f, 0.05f};
    DrawEye(p, eye, rng);
    eye.centre = {0.67f, 0.44f};
    eye.look = {-0.12f, 0.05f};
    DrawEye(p, eye, rng);

    p.Fill(Shape::Polygon({{0.46f, 0.575f}, {0.54f, 0.575f}, {0.5f, 0.615f}}), pink);
    // These numbers go to Grin and to both rows of teeth: the upper row takes `up`, the lower one
    // `low`. In the middle the mouth is 0.205 high and the longest teeth reach 0.098 and 0.081, so
    // the rows stay apart there; nearer the corners they can interlock.
    const float cx = 0.5f, cy = 0.655f, hw = 0.31f, up = 0.045f, low = 0.25f;
    const Shape mouth = Grin(cx, cy, hw, up, low);
    p.Fill(mouth.Grown(0.012f), ink);
    p.Fill(mouth, Radial(Hex(0x0A0004), Hex(0x5A0A18), {0.5f, 0.8f}, 0.3f));
    DrawTeeth(p, mouth, cx, cy, hw, up, 15, 0.085f, true, Hex(0xF2EBD0), rng);
    DrawTeeth(p, mouth, cx, cy, hw, low, 13, 0.07f, false, Hex(0xE8DCC0), rng);
}

void Zarvik(Painter& p) {
    Rng rng(202);
    const glm::vec4 skin = Hex(0x72AC3A);
    const glm::vec4 dark = Hex(0x3A6418);
    const glm::vec4 ink = Hex(0x0E1806);
    Shape head = Shape::RoundBox({0.5f, 0.55f}, {0.39f, 0.39f}, 0.07f);
    // The spikes are 0.14 apart and 0.14 wide, so their bases touch, and they start at y = 0.2,
    // below the box's top edge at 0.16, so no gap opens. Tips alternate between 0.03 and 0.06.
    for (int i = 0; i < 5; ++i) {
        const float x = 0.22f + 0.14f * static_cast<float>(i);
        const float tip = 0.03f + (i % 2) * 0.03f;
        head = head | Shape::Polygon({{x - 0.07f, 0.2f}, {x + 0.07f, 0.2f}, {x + 0.01f, tip}});
    }
    p.Fill(head.Grown(kRim), ink);
    p.Fill(head, Skin(skin, {0.5f, 0.55f}, 0.5f, 22));
    for (int i = 0; i < 7; ++i) {
        const glm::vec2 c = rng.Point({0.16f, 0.5f}, {0.84f, 0.9f});
        // Spots within 0.2 of the middle line are dropped to keep the mouth's area clear, so fewer
        // than seven may show. A dropped one takes no random radius, so changing this limit
        // reshuffles the later spots and the veins in the eyes.
        if (std::abs(c.x - 0.5f) < 0.2f) {
            continue;
        }
        p.Fill(Shape::Circle(c, rng.Range(0.012f, 0.025f)), Mix(dark, skin, 0.3f));
    }
    // A stitched scar across the forehead.
    const std::vector<glm::vec2> scar{{0.24f, 0.27f}, {0.4f, 0.24f}, {0.56f, 0.25f}, {0.7f, 0.21f}};
    p.Fill(Shape::Polyline(scar, 0.012f, 0.008f), Hex(0x8A3A3A));
    for (int i = 0; i < 6; ++i) {
        // The stitches follow a straight line from (0.28, 0.27) to (0.655, 0.22) rather than
        // reading the scar's points, so moving the scar means moving them too.
        const float x = 0.28f + 0.075f * static_cast<float>(i);
        const float y = 0.27f - 0.01f * static_cast<float>(i);
        p.Fill(Shape::Capsule({x - 0.012f, y - 0.03f}, {x + 0.012f, y + 0.03f}, 0.006f), ink);
    }

    EyeStyle eye;
    eye.radii = {0.105f, 0.085f};
    eye.iris = 0.62f;
    eye.pupil = 0.18f;
    eye.irisColour = Hex(0xD01010);
    eye.sclera = Hex(0xF0E070);
    eye.veins = 5;
    eye.socket = Mix(dark, Hex(0x000000), 0.3f);
    // Mix blends alpha as well and gives 1 here, so the socket's transparency has to be set after
    // it.
    eye.socket.a = 0.6f;
    // Each lid uses the centre its eye gets below; the two must stay equal. The line runs from y =
    // 0.44 at the nose to 0.34 at the temple, higher than the eye's top at 0.365, so the cut bites
    // mainly into the inner corner.
    const Shape leftLid = Lid({0.33f, 0.45f}, -1, 0.13f, -0.01f, -0.11f);
    const Shape rightLid = Lid({0.67f, 0.45f}, 1, 0.13f, -0.01f, -0.11f);
    eye.centre = {0.33f, 0.45f};
    eye.look = {0.2f, 0.15f};
    DrawEye(p, eye, rng, &leftLid);
    eye.centre = {0.67f, 0.45f};
    eye.look = {-0.2f, 0.15f};
    DrawEye(p, eye, rng, &rightLid);
    p.Fill(Shape::RoundBox({0.31f, 0.36f}, {0.14f, 0.035f}, 0.03f, 0.38f), ink);
    p.Fill(Shape::RoundBox({0.69f, 0.36f}, {0.14f, 0.035f}, 0.03f, -0.38f), ink);

    // The mouth gapes, a dark hole with a tongue and two fangs.
    const Shape mouth = Shape::Ellipse({0.5f, 0.745f}, {0.165f, 0.15f});
    p.Fill(mouth.Grown(0.018f), Mix(dark, ink, 0.5f));
    p.Fill(mouth, Radial(Hex(0x000000), Hex(0x5A0A0A), {0.5f, 0.72f}, 0.17f));
    p.Fill(Shape::Ellipse({0.5f, 0.85f}, {0.11f, 0.06f}) & mouth,
           Radial(Hex(0xD05060), Hex(0x702030), {0.5f, 0.82f}, 0.1f));
    for (int side = -1; side <= 1; side += 2) {
        const float x = 0.5f + side * 0.08f;
        const Shape fang =
            Shape::Polygon({{x - 0.035f, 0.58f}, {x + 0.035f, 0.58f}, {x + side * 0.005f, 0.7f}}) & mouth;
        p.Fill(fang, Hex(0xF0E8C8));
        p.Stroke(fang, 0.005f, ink);
    }
}

void Brumald(Painter& p) {
    Rng rng(303);
    const glm::vec4 skin = Hex(0xB5562E);
    const glm::vec4 dark = Hex(0x6A2A12);
    const glm::vec4 ink = Hex(0x1E0A04);
    const Shape head = Shape::Polar({0.5f, 0.5f}, 0.48f, [](float a) {
        // The wobble uses whole multiples of the angle, so the outline meets itself after a full
        // turn instead of showing a step.
        const float wobble =
            1.0f + 0.05f * std::sin(3.0f * a + 0.5f) + 0.03f * std::sin(5.0f * a + 2.0f) + 0.02f * std::sin(7.0f * a);
        // The jaw hangs heavy and wide.
        const float jaw = 1.0f + 0.07f * std::max(0.0f, std::sin(a));
        const float rx = 0.42f, ry = 0.40f;
        const float c = std::cos(a), s = std::sin(a);
        // An ellipse's radius at angle a, scaled by the two factors. Positive sine is the lower
        // half, as y points down. Straight down, 0.40 times a wobble of 0.924 times a jaw of 1.07
        // gives about 0.395.
        return wobble * jaw / std::sqrt(c * c / (rx * rx) + s * s / (ry * ry));
    });
    p.Fill(head.Grown(kRim), ink);
    p.Fill(head, Skin(skin, {0.5f, 0.5f}, 0.48f, 33));
    for (int i = 0; i < 9; ++i) {
        const float a = rng.Range(0.0f, 2.0f * kPi);
        const float r = rng.Range(0.2f, 0.36f);
        const glm::vec2 c = glm::vec2(0.5f) + glm::vec2(std::cos(a), std::sin(a)) * r;
        if (c.y > 0.6f && std::abs(c.x - 0.5f) < 0.3f) {
            continue;
        }
        const float rr = rng.Range(0.015f, 0.03f);
        p.Fill(Shape::Circle(c, rr), Mix(skin, dark, 0.6f));
        p.Fill(Shape::Circle(c - rr * 0.3f, rr * 0.35f), Mix(skin, Hex(0xFFFFFF), 0.3f));
    }
    // A heavy brow over tiny, deep-set eyes.
    p.Fill(Shape::Ellipse({0.36f, 0.445f}, {0.09f, 0.07f}), Hex(0x200400, 0.7f), 0.03f);
    p.Fill(Shape::Ellipse({0.64f, 0.445f}, {0.09f, 0.07f}), Hex(0x200400, 0.7f), 0.03f);
    EyeStyle eye;
    eye.radii = {0.04f, 0.036f};
    eye.iris = 0.0f;
    eye.pupil = 0.42f;
    eye.sclera = Hex(0xF0D860);
    eye.veins = 0;
    eye.outlineWidth = 0.008f;
    eye.centre = {0.36f, 0.45f};
    DrawEye(p, eye, rng);
    eye.centre = {0.64f, 0.45f};
    DrawEye(p, eye, rng);
    p.Fill(
        Shape::Polyline({{0.2f, 0.38f}, {0.35f, 0.36f}, {0.5f, 0.41f}, {0.65f, 0.36f}, {0.8f, 0.38f}}, 0.045f, 0.045f),
        Skin(Mix(skin, dark, 0.45f), {0.5f, 0.3f}, 0.4f, 34));
    // The same points as the fill above, less the half plane over y = 0.38, so ink goes only to
    // the lower part of the brow. A change to one list of points belongs in the other too.
    p.Stroke(
        Shape::Polyline({{0.2f, 0.38f}, {0.35f, 0.36f}, {0.5f, 0.41f}, {0.65f, 0.36f}, {0.8f, 0.38f}}, 0.045f, 0.045f) -
            Shape::HalfPlane({0.0f, 0.38f}, {1.0f, 0.38f}),
        0.01f, ink);
    const Shape nose = Shape::Ellipse({0.5f, 0.56f}, {0.095f, 0.075f});
    p.Fill(nose.Grown(0.01f), ink);
    p.Fill(nose, Skin(Mix(skin, Hex(0xD04040), 0.35f), {0.5f, 0.55f}, 0.1f, 35));
    p.Fill(Shape::Ellipse({0.46f, 0.595f}, {0.02f, 0.014f}), ink);
    p.Fill(Shape::Ellipse({0.54f, 0.595f}, {0.02f, 0.014f}), ink);

    // A wavy, gritted growl with tusks.
    std::vector<glm::vec2> outline;
    // The top edge runs left to right and the bottom one back, so the polygon does not cross
    // itself. The square terms narrow the mouth from about 0.09 in the middle to 0.02 at the
    // corners, before the ripples, whose different frequencies keep the edges from running
    // parallel.
    for (int i = 0; i <= 30; ++i) {
        const float x = 0.24f + 0.52f * static_cast<float>(i) / 30.0f;
        const float t = (x - 0.5f) / 0.26f;
        outline.emplace_back(x, 0.71f + 0.018f * std::sin(x * 55.0f) + 0.03f * t * t);
    }
    for (int i = 30; i >= 0; --i) {
        const float x = 0.24f + 0.52f * static_cast<float>(i) / 30.0f;
        const float t = (x - 0.5f) / 0.26f;
        outline.emplace_back(x, 0.8f + 0.015f * std::sin(x * 47.0f + 1.0f) - 0.04f * t * t);
    }
    const Shape mouth = Shape::Polygon(outline);
    p.Fill(mouth.Grown(0.014f), ink);
    p.Fill(mouth, Hex(0x1A0202));
    // Shrinking the mouth leaves a dark gum line of 0.012 around the teeth; the gaps between them
    // are drawn too long, from y = 0.6 to 0.9, and this shape trims them.
    const Shape teeth = mouth.Grown(-0.012f);
    p.Fill(teeth, Hex(0xE0D0A0));
    for (int i = 1; i < 11; ++i) {
        const float x = 0.26f + 0.047f * static_cast<float>(i);
        p.Fill(Shape::Capsule({x, 0.6f}, {x + 0.004f, 0.9f}, 0.005f) & teeth, Hex(0x3A2A10));
    }
    p.Fill(Shape::Capsule({0.24f, 0.757f}, {0.76f, 0.757f}, 0.005f) & teeth, Hex(0x3A2A10));
    // The tusks are not clipped, so they rise from y = 0.83, below the mouth, over the upper lip
    // to 0.62.
    for (int side = -1; side <= 1; side += 2) {
        const float x = 0.5f + side * 0.19f;
        const Shape tusk = Shape::Polygon({{x - 0.04f, 0.83f}, {x + 0.04f, 0.83f}, {x + side * 0.025f, 0.62f}});
        p.Fill(tusk.Grown(0.008f), ink);
        p.Fill(tusk, Radial(Hex(0xFFF6E0), Hex(0xC0A870), {x, 0.66f}, 0.2f));
    }
}

void NerdEmoji(Painter& p) {
    Rng rng(404);
    const glm::vec4 ink = Hex(0x2A1800);
    const Shape head = Shape::Circle({0.5f, 0.5f}, 0.45f);
    p.Fill(head.Grown(kRim), ink);
    p.Fill(head, Radial(Hex(0xFFE050), Hex(0xE88A10), {0.42f, 0.36f}, 0.6f));
    p.Fill(Shape::Ellipse({0.19f, 0.64f}, {0.07f, 0.045f}), Hex(0xF06060, 0.45f), 0.03f);
    p.Fill(Shape::Ellipse({0.81f, 0.64f}, {0.07f, 0.045f}), Hex(0xF06060, 0.45f), 0.03f);
    // Raised brows over the glasses.
    p.Fill(Shape::Polyline(Arc({0.31f, 0.3f}, {0.12f, 0.06f}, kPi * 1.15f, kPi * 1.85f, 12), 0.016f, 0.01f), ink);
    // Arc runs left to right, so the two widths are swapped here to keep the thick end of each
    // brow on the outside.
    p.Fill(Shape::Polyline(Arc({0.69f, 0.3f}, {0.12f, 0.06f}, kPi * 1.15f, kPi * 1.85f, 12), 0.01f, 0.016f), ink);

    EyeStyle eye;
    eye.radii = {0.095f, 0.105f};
    eye.iris = 0.4f;
    eye.pupil = 0.13f;
    eye.irisColour = Hex(0x6A4A20);
    eye.veins = 6;
    eye.centre = {0.32f, 0.45f};
    eye.look = {0.25f, -0.1f};
    DrawEye(p, eye, rng);
    eye.centre = {0.68f, 0.45f};
    eye.look = {-0.25f, -0.1f};
    DrawEye(p, eye, rng);
    const glm::vec4 frame = Hex(0x101010);
    // The lenses go over the finished eyes: first a faint tint, then a glare stripe clipped to the
    // glass, and the frame last to cover the edges of both.
    for (float x : {0.32f, 0.68f}) {
        const Shape lens = Shape::Circle({x, 0.45f}, 0.15f);
        p.Fill(lens, Hex(0xC0E0FF, 0.18f));
        p.Fill(lens & Shape::Capsule({x - 0.2f, 0.5f}, {x + 0.1f, 0.3f}, 0.03f), Hex(0xFFFFFF, 0.45f));
        p.Stroke(lens, 0.04f, frame);
    }
    p.Fill(Shape::Polyline({{0.46f, 0.45f}, {0.5f, 0.42f}, {0.54f, 0.45f}}, 0.02f, 0.02f), frame);
    p.Fill(Shape::Capsule({0.06f, 0.41f}, {0.17f, 0.44f}, 0.018f) & head.Grown(kRim), frame);
    p.Fill(Shape::Capsule({0.94f, 0.41f}, {0.83f, 0.44f}, 0.018f) & head.Grown(kRim), frame);

    const float cx = 0.5f, cy = 0.68f, hw = 0.22f, up = 0.015f, low = 0.15f;
    const Shape mouth = Grin(cx, cy, hw, up, low);
    p.Fill(mouth.Grown(0.014f), ink);
    p.Fill(mouth, Hex(0x4A0E10));
    p.Fill(Shape::Ellipse({0.5f, 0.84f}, {0.12f, 0.06f}) & mouth, Hex(0xE06070));
    // The buck teeth hang from the top lip, over the mouth's edge.
    for (float x : {0.465f, 0.535f}) {
        // The cut at y = 0.693 squares off the rounded tops right at the upper lip, which is at
        // about 0.695 here. The teeth overlap by 0.002, so the second one's ink rim draws the line
        // between them.
        const Shape tooth =
            Shape::RoundBox({x, 0.74f}, {0.036f, 0.06f}, 0.014f) - Shape::HalfPlane({0.0f, 0.693f}, {1.0f, 0.693f});
        p.Fill(tooth.Grown(0.008f), ink);
        p.Fill(tooth, Radial(Hex(0xFFFFF8), Hex(0xD8D0B8), {x, 0.72f}, 0.07f));
    }
}

void Plonder(Painter& p) {
    Rng rng(505);
    const glm::vec4 skin = Hex(0x5C80D8);
    const glm::vec4 dark = Hex(0x2A3C88);
    const glm::vec4 ink = Hex(0x080C28);
    const Shape ears = Shape::Ellipse({0.17f, 0.52f}, {0.05f, 0.08f}) | Shape::Ellipse({0.83f, 0.52f}, {0.05f, 0.08f});
    const Shape head = Shape::Ellipse({0.5f, 0.52f}, {0.315f, 0.455f}).Blend(ears, 0.03f);
    // Three limp hairs.
    for (int i = 0; i < 3; ++i) {
        // Hairs are painted first, as their roots at y = 0.1 lie inside the head and the skin must
        // cover them.
        const float x = 0.44f + 0.06f * static_cast<float>(i);
        p.Fill(Shape::Polyline({{x, 0.1f}, {x - 0.02f, 0.05f}, {x + 0.02f, 0.02f}, {x + 0.05f, 0.03f}}, 0.009f, 0.004f),
               ink);
    }
    p.Fill(head.Grown(kRim), ink);
    p.Fill(head, Skin(skin, {0.5f, 0.5f}, 0.45f, 55));
    // Googly eyes: unequal, bulging, their pupils rolled to odd places.
    struct Googly {
        glm::vec2 centre;
        float radius;
        glm::vec2 pupil;
    };
    for (const Googly& g :
         {Googly{{0.37f, 0.34f}, 0.135f, {-0.045f, 0.055f}}, Googly{{0.645f, 0.31f}, 0.1f, {0.035f, -0.035f}}}) {
        const Shape white = Shape::Circle(g.centre, g.radius);
        p.Fill(white.Grown(0.03f), Hex(0x000000, 0.35f), 0.04f);
        p.Fill(white.Grown(0.016f), ink);
        p.Fill(white, Radial(Hex(0xFFFFFF), Hex(0xC8C8D0), g.centre - 0.03f, g.radius * 1.3f));
        const glm::vec2 pc = g.centre + g.pupil;
        // The pupil may reach over the edge: in the large eye its offset of 0.071 plus its radius
        // of 0.0675 exceeds 0.135, so the clip trims it.
        p.Fill(Shape::Circle(pc, g.radius * 0.5f) & white, Hex(0x050505));
        p.Fill(Shape::Circle(pc + glm::vec2(-0.018f, -0.02f), g.radius * 0.12f), Hex(0xFFFFFF, 0.85f));
    }
    const Shape nose = Shape::Polyline({{0.5f, 0.44f}, {0.515f, 0.55f}, {0.535f, 0.64f}}, 0.022f, 0.042f);
    p.Fill(nose.Grown(0.008f), Mix(dark, ink, 0.5f));
    p.Fill(nose, Skin(Mix(skin, dark, 0.35f), {0.52f, 0.55f}, 0.12f, 56));
    p.Fill(Shape::Ellipse({0.54f, 0.655f}, {0.016f, 0.01f}), ink);

    // A wavy slot of a mouth with a row of little teeth.
    std::vector<glm::vec2> top;
    std::vector<glm::vec2> outline;
    for (int i = 0; i <= 32; ++i) {
        const float x = 0.3f + 0.4f * static_cast<float>(i) / 32.0f;
        const float wave = 0.028f * std::sin((x - 0.3f) / 0.4f * 3.0f * kPi);
        top.emplace_back(x, 0.77f + wave);
    }
    outline = top;
    // The lower edge follows the upper one point by point, 0.049 below it in the middle and 0.004
    // at the corners, so the mouth never pinches shut. `top` stays unchanged for the teeth below.
    for (int i = 32; i >= 0; --i) {
        const float x = 0.3f + 0.4f * static_cast<float>(i) / 32.0f;
        const float t = (x - 0.5f) / 0.2f;
        outline.emplace_back(x, top[static_cast<std::size_t>(i)].y + 0.045f * (1.0f - t * t) + 0.004f);
    }
    const Shape mouth = Shape::Polygon(outline);
    p.Fill(mouth.Grown(0.013f), ink);
    p.Fill(mouth, Hex(0x200818));
    // Every second inner sample carries a tooth, indices 2 to 30 of 33. They are 0.025 apart and
    // 0.022 wide, so neighbours do not touch.
    for (int i = 1; i < 16; ++i) {
        const glm::vec2 at = top[static_cast<std::size_t>(i * 2)];
        const Shape tooth =
            Shape::Polygon({{at.x - 0.011f, at.y - 0.01f}, {at.x + 0.011f, at.y - 0.01f}, {at.x, at.y + 0.025f}}) &
            mouth;
        p.Fill(tooth, Hex(0xF0F0E0));
    }
}

void Vessary(Painter& p) {
    Rng rng(606);
    const glm::vec4 skin = Hex(0xEEE9E2);
    const glm::vec4 ink = Hex(0x0E0A12);
    const glm::vec4 hair = Hex(0x0C0A10);
    const Shape hairBack =
        Shape::RoundBox({0.5f, 0.5f}, {0.41f, 0.47f}, 0.28f) | Shape::RoundBox({0.5f, 0.75f}, {0.41f, 0.22f}, 0.06f);
    p.Fill(hairBack, Radial(Hex(0x2A2434), hair, {0.5f, 0.3f}, 0.5f));
    for (int i = 0; i < 14; ++i) {
        const float x = 0.12f + 0.76f * static_cast<float>(i) / 13.0f;
        const float sway0 = rng.Range(-0.02f, 0.02f);
        const float sway1 = rng.Range(-0.02f, 0.02f);
        p.Fill(Shape::Polyline({{x, 0.3f}, {x + sway0, 0.6f}, {x + sway1, 0.95f}}, 0.003f, 0.002f) & hairBack,
               Hex(0x3A3448, 0.7f));
    }
    const Shape head = Shape::Polar({0.5f, 0.52f}, 0.46f, [](float a) {
        const float c = std::cos(a), s = std::sin(a);
        const float rx = 0.29f, ry = 0.42f;
        // Squaring the sine narrows the chin gradually: nothing at the sides, 13 % straight down,
        // where 0.42 becomes 0.365.
        const float chin = 1.0f - 0.13f * std::max(0.0f, s) * std::max(0.0f, s);
        return chin / std::sqrt(c * c / (rx * rx) + s * s / (ry * ry));
    });
    p.Fill(head.Grown(0.012f), ink);
    p.Fill(head, Skin(skin, {0.5f, 0.5f}, 0.42f, 66, {0.0f, -0.3f}));
    p.Fill(Shape::Circle({0.33f, 0.66f}, 0.05f), Hex(0xA070B8, 0.3f), 0.05f);
    p.Fill(Shape::Circle({0.67f, 0.66f}, 0.05f), Hex(0xA070B8, 0.3f), 0.05f);
    // Jagged fringe over the forehead.
    std::vector<glm::vec2> fringe{{0.1f, 0.0f}, {0.9f, 0.0f}};
    // After the two top points, left then right, the zigzag goes from right to left so the polygon
    // closes without crossing. Even steps give the short notches, odd ones the long tips, and both
    // ends are short.
    for (int i = 0; i <= 12; ++i) {
        const float x = 0.86f - 0.72f * static_cast<float>(i) / 12.0f;
        fringe.emplace_back(x, (i % 2 == 0) ? 0.2f + rng.Range(0.0f, 0.03f) : 0.29f + rng.Range(0.0f, 0.04f));
    }
    p.Fill(Shape::Polygon(fringe) & hairBack, Radial(Hex(0x2A2434), hair, {0.5f, 0.1f}, 0.3f));

    // Hollow almond eyes with a red ember deep inside, weeping black.
    for (int side = -1; side <= 1; side += 2) {
        const glm::vec2 c(0.5f + side * 0.13f, 0.44f);
        // Where two circles of radius 0.1 overlap, an almond remains, about 0.15 wide and 0.067
        // high. Shifting the lower circle outwards and the upper one inwards tilts it, with the
        // outer corner up.
        const Shape eye = Shape::Circle(c + glm::vec2(side * 0.015f, 0.065f), 0.1f) &
                          Shape::Circle(c + glm::vec2(-side * 0.015f, -0.065f), 0.1f);
        p.Fill(eye.Grown(0.03f), Hex(0x403050, 0.5f), 0.04f);
        p.Fill(eye, Radial(Hex(0x000000), Hex(0x1A0A18), c, 0.09f));
        p.Fill(Shape::Circle(c, 0.03f), Hex(0xFF2020, 0.5f), 0.04f);
        p.Fill(Shape::Circle(c, 0.011f), Hex(0xFF5040));
        const float x = c.x + side * 0.02f;
        const float length = side < 0 ? 0.2f : 0.14f;
        p.Fill(Shape::Polyline({{x, c.y + 0.03f}, {x + side * 0.006f, c.y + length * 0.5f}, {x, c.y + length}}, 0.012f,
                               0.006f),
               Hex(0x0A0608));
        p.Fill(Shape::Circle({x, c.y + length + 0.004f}, 0.011f), Hex(0x0A0608));
    }
    p.Fill(Shape::Circle({0.485f, 0.6f}, 0.007f), Hex(0x504050));
    p.Fill(Shape::Circle({0.515f, 0.6f}, 0.007f), Hex(0x504050));
    // A long stitched slit of a smile.
    std::vector<glm::vec2> slit;
    for (int i = 0; i <= 16; ++i) {
        const float t = static_cast<float>(i) / 16.0f * 2.0f - 1.0f;
        slit.emplace_back(0.5f + 0.19f * t, 0.735f + 0.015f * (1.0f - t * t) - 0.035f * t * t);
    }
    p.Fill(Shape::Polyline(slit, 0.009f, 0.009f), Hex(0x200810));
    for (int i = 1; i < 16; i += 2) {
        const glm::vec2 at = slit[static_cast<std::size_t>(i)];
        p.Fill(Shape::Capsule(at + glm::vec2(-0.006f, -0.028f), at + glm::vec2(0.006f, 0.028f), 0.004f), Hex(0x300A14));
    }
}

void Sponge(Painter& p) {
    Rng rng(707);
    const glm::vec4 skin = Hex(0xF4DE48);
    const glm::vec4 pore = Hex(0xB09A1A);
    const glm::vec4 ink = Hex(0x2E2600);
    const Shape box = Shape::RoundBox({0.5f, 0.5f}, {0.42f, 0.445f}, 0.05f);
    // The lambda copies the box, so the new shape does not depend on the local variable. The
    // ripples can move the edge out by up to 0.012, which the 0.02 of extra bounds has room for.
    Shape head(box.min() - 0.02f, box.max() + 0.02f, [box](glm::vec2 q) {
        return box(q) + 0.006f * std::sin(q.x * 61.0f) + 0.006f * std::sin(q.y * 53.0f + 1.0f);
    });
    // Bites out of the outline make it read as a porous sponge even in silhouette.
    for (int i = 0; i < 10; ++i) {
        const float t = rng.Range(0.12f, 0.88f);
        const float r = rng.Range(0.018f, 0.035f);
        // The index picks the side in turn: top, left, right, bottom. Ten bites give three each to
        // the top and left, two each to the others. They are cut before the first fill, so the rim
        // follows them.
        const glm::vec2 c = (i % 4 == 0)   ? glm::vec2(t, 0.055f)
                            : (i % 4 == 1) ? glm::vec2(0.08f, t)
                            : (i % 4 == 2) ? glm::vec2(0.92f, t)
                                           : glm::vec2(t, 0.945f);
        head = head - Shape::Circle(c, r);
    }
    p.Fill(head.Grown(kRim), ink);
    p.Fill(head, Skin(skin, {0.5f, 0.5f}, 0.55f, 77));
    for (int i = 0; i < 34; ++i) {
        const glm::vec2 c = rng.Point({0.12f, 0.1f}, {0.88f, 0.9f});
        const float r = rng.Range(0.012f, 0.04f);
        const Shape hole = Shape::Ellipse(c, {r, r * rng.Range(0.7f, 1.1f)}) & head;
        p.Fill(hole, pore);
        p.Fill(Shape::Circle(c + glm::vec2(0.0f, r * 0.25f), r * 0.7f) & hole, Mix(pore, ink, 0.45f));
    }
    p.Fill(Shape::Circle({0.18f, 0.62f}, 0.065f), Hex(0xE04030, 0.45f), 0.03f);
    p.Fill(Shape::Circle({0.82f, 0.62f}, 0.065f), Hex(0xE04030, 0.45f), 0.03f);

    EyeStyle eye;
    eye.radii = {0.125f, 0.13f};
    eye.iris = 0.46f;
    eye.pupil = 0.2f;
    eye.irisColour = Hex(0x3A84D8);
    eye.veins = 9;
    eye.outlineWidth = 0.014f;
    for (int side = -1; side <= 1; side += 2) {
        eye.centre = {0.5f + side * 0.165f, 0.37f};
        eye.look = {-side * 0.3f, 0.1f};
        // Lashes fan out from straight up, 0.45 radians apart, and start on the eye's edge;
        // DrawEye comes after them so its outline covers the roots.
        for (int k = -1; k <= 1; ++k) {
            const float a = -kPi * 0.5f + k * 0.45f;
            const glm::vec2 at = eye.centre + glm::vec2(std::cos(a), std::sin(a)) * eye.radii;
            p.Fill(Shape::Polyline({at, at + glm::vec2(std::cos(a), std::sin(a)) * 0.06f}, 0.012f, 0.005f), ink);
        }
        DrawEye(p, eye, rng);
    }
    const float cx = 0.5f, cy = 0.6f, hw = 0.3f, up = 0.07f, low = 0.27f;
    const Shape mouth = Grin(cx, cy, hw, up, low);
    p.Fill(mouth.Grown(0.015f), ink);
    p.Fill(mouth, Radial(Hex(0x100000), Hex(0x6A0C0C), {0.5f, 0.75f}, 0.3f));
    p.Fill(Shape::Ellipse({0.5f, 0.86f}, {0.13f, 0.06f}) & mouth, Hex(0xC04050));
    DrawTeeth(p, mouth, cx, cy, hw, up, 11, 0.08f, true, Hex(0xFFF8E8), rng);
    DrawTeeth(p, mouth, cx, cy, hw, low, 9, 0.06f, false, Hex(0xF0E8D0), rng);
}

void Dribbon(Painter& p) {
    Rng rng(808);
    const glm::vec4 skin = Hex(0xDE559C);
    const glm::vec4 dark = Hex(0x8A1E58);
    const glm::vec4 ink = Hex(0x280514);
    Shape head = Shape::Circle({0.5f, 0.42f}, 0.37f).Blend(Shape::Ellipse({0.5f, 0.62f}, {0.38f, 0.16f}), 0.06f);
    struct Drip {
        float x, end, radius;
    };
    for (const Drip& d : {Drip{0.2f, 0.8f, 0.04f}, Drip{0.34f, 0.93f, 0.05f}, Drip{0.5f, 0.84f, 0.045f},
                          Drip{0.64f, 0.96f, 0.05f}, Drip{0.79f, 0.76f, 0.038f}}) {
        // The circle's centre is one radius above `end`, so the drop's lowest point is `end`
        // itself: for 0.93 and 0.05 the centre is at 0.88. The narrower capsule forms the neck.
        head = head.Blend(Shape::Capsule({d.x, 0.6f}, {d.x, d.end - d.radius}, d.radius * 0.7f) |
                              Shape::Circle({d.x, d.end - d.radius}, d.radius),
                          0.05f);
    }
    p.Fill(head.Grown(kRim), ink);
    p.Fill(head, Skin(skin, {0.5f, 0.45f}, 0.45f, 88));
    for (int i = 0; i < 8; ++i) {
        // Odd bubbles are moved down by 0.35, from the forehead band to y 0.47 to 0.65; eyes and
        // mouth are painted later and cover those they meet.
        const glm::vec2 c = rng.Point({0.2f, 0.12f}, {0.8f, 0.3f}) + glm::vec2(0.0f, (i % 2) * 0.35f);
        const float r = rng.Range(0.015f, 0.03f);
        p.Stroke(Shape::Circle(c, r), 0.006f, Mix(dark, skin, 0.3f));
        p.Fill(Shape::Circle(c - r * 0.35f, r * 0.25f), Hex(0xFFFFFF, 0.5f));
    }
    // Wet gloss.
    p.Fill(Shape::Ellipse({0.33f, 0.17f}, {0.1f, 0.045f}), Hex(0xFFFFFF, 0.35f), 0.03f);

    EyeStyle eye;
    eye.iris = 0.55f;
    eye.pupil = 0.32f;
    eye.slit = true;
    eye.irisColour = Hex(0xF08A10);
    eye.sclera = Hex(0xF4F0C4);
    eye.veins = 7;
    eye.socket = Hex(0x500A30, 0.5f);
    eye.centre = {0.35f, 0.37f};
    eye.radii = {0.13f, 0.13f};
    eye.look = {0.2f, 0.1f};
    DrawEye(p, eye, rng);
    eye.centre = {0.67f, 0.41f};
    eye.radii = {0.062f, 0.066f};
    eye.look = {-0.3f, -0.25f};
    DrawEye(p, eye, rng);

    // A lopsided, drooping mouth, drooling.
    std::vector<glm::vec2> outline;
    // Both edges ride on a line that rises from y = 0.6 to 0.55, and the sine closes them at the
    // ends. The lower one hangs deeper on the left: 0.732 at t = 0.4, but 0.703 at t = 0.6.
    for (int i = 0; i <= 20; ++i) {
        const float t = static_cast<float>(i) / 20.0f;
        outline.emplace_back(0.28f + 0.44f * t, 0.6f - 0.05f * t + 0.02f * std::sin(t * kPi));
    }
    for (int i = 20; i >= 0; --i) {
        const float t = static_cast<float>(i) / 20.0f;
        outline.emplace_back(0.28f + 0.44f * t, 0.6f - 0.05f * t + (0.2f - 0.1f * t) * std::sin(t * kPi));
    }
    const Shape mouth = Shape::Polygon(outline);
    p.Fill(mouth.Grown(0.015f), ink);
    p.Fill(mouth, Radial(Hex(0x000000), Hex(0x4A0628), {0.45f, 0.66f}, 0.2f));
    for (int i = 0; i < 5; ++i) {
        const float x = 0.33f + 0.08f * static_cast<float>(i);
        // The upper lip's formula again, with t worked back from x, so the two must be changed
        // together.
        const float y = 0.6f - 0.05f * (x - 0.28f) / 0.44f + 0.02f * std::sin((x - 0.28f) / 0.44f * kPi);
        const Shape tooth =
            Shape::Polygon({{x - 0.02f, y - 0.01f}, {x + 0.02f, y - 0.01f}, {x + 0.004f, y + 0.05f}}) & mouth;
        p.Fill(tooth, Hex(0xE8E0C8));
    }
    const glm::vec4 drool = Hex(0xF6C0DC, 0.85f);
    // Each vector holds x, the top y and the bottom y of one strand; the circle hangs a bead on
    // its end.
    for (const glm::vec3& d : {glm::vec3(0.4f, 0.77f, 0.96f), glm::vec3(0.52f, 0.74f, 0.86f)}) {
        p.Fill(Shape::Polyline({{d.x, d.y}, {d.x + 0.006f, (d.y + d.z) * 0.5f}, {d.x, d.z}}, 0.016f, 0.007f), drool);
        p.Fill(Shape::Circle({d.x, d.z}, 0.014f), drool);
    }
}

using DrawFn = void (*)(Painter&);

// Built on the first call and shared afterwards. std::less<> lets find compare a string_view
// directly, without making a string. The number beside each function is the badge colour.
const std::map<std::string, std::pair<DrawFn, std::uint32_t>, std::less<>>& Table() {
    static const std::map<std::string, std::pair<DrawFn, std::uint32_t>, std::less<>> table{
        {"meo", {Meo, 0x7A5CC0}},         {"zarvik", {Zarvik, 0x2E8B3A}},
        {"brumald", {Brumald, 0xC0502A}}, {"nerd_emoji", {NerdEmoji, 0x2A6AD0}},
        {"plonder", {Plonder, 0xE0A020}}, {"vessary", {Vessary, 0x3A3450}},
        {"sponge", {Sponge, 0x2AA0B0}},   {"dribbon", {Dribbon, 0x6A2AA0}}};
    return table;
}

} // namespace

const std::vector<std::string>& FaceArt::Ids() {
    // This order is the one callers see; walking Table would give the ids alphabetically.
    static const std::vector<std::string> ids{"meo",     "zarvik",  "brumald", "nerd_emoji",
                                              "plonder", "vessary", "sponge",  "dribbon"};
    return ids;
}

// An unknown id returns false before anything is painted, so the caller can draw something else.
bool FaceArt::Draw(std::string_view id, Painter& painter) {
    const auto it = Table().find(id);
    if (it == Table().end()) {
        return false;
    }
    it->second.first(painter);
    return true;
}

glm::vec4 FaceArt::BadgeColour(std::string_view id) {
    const auto it = Table().find(id);
    return it == Table().end() ? Hex(0x808080) : Hex(it->second.second);
}

} // namespace assetgen
