/*
 * Checks how an element's anchors and offsets become a rectangle in screen pixels, and which edges
 * belong to a rectangle. Element builds a child with the given layout, and ScreenRect resolves it
 * against the nearest enclosing element or canvas. The results are read without running a frame.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "support/UITestWorld.h"

using namespace engine;

namespace {

// Anchors are fractions of the enclosing rectangle and offsets are pixels added to them, so a
// negative offsetMax pulls the upper right corner inwards.
UIRect& Element(SceneObject& parent, glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 offsetMin,
                glm::vec2 offsetMax) {
    auto& r = CreateObject("element", &parent.transform()).AddComponent<UIRect>();
    r.anchorMin = anchorMin;
    r.anchorMax = anchorMax;
    r.offsetMin = offsetMin;
    r.offsetMax = offsetMax;
    return r;
}

void ExpectRect(const Rect& r, glm::vec2 min, glm::vec2 max) {
    EXPECT_EQ(r.min, min);
    EXPECT_EQ(r.max, max);
}

} // namespace

TEST(UIRectLayout, AnchorsAndOffsetsNestInsideTheCanvasScreen) {
    UITestWorld world;
    SceneObject& canvas = world.Canvas();
    auto& canvasRect = canvas.AddComponent<UIRect>();
    canvasRect.offsetMin = {50, 50}; // a canvas is the whole screen, whatever its own rect says
    ExpectRect(canvasRect.ScreenRect(), {0, 0}, {1280, 720});

    // Horizontally 0.5 * 1280 + 10 = 650 to 1280 - 10 = 1270; vertically 0 + 10 = 10 to 0.5 * 720
    // - 10 = 350.
    UIRect& panel = Element(canvas, {0.5f, 0}, {1, 0.5f}, {10, 10}, {-10, -10});
    ExpectRect(panel.ScreenRect(), {650, 10}, {1270, 350});

    // A plain object between two elements is skipped.
    SceneObject& group = CreateObject("group", &panel.transform());
    // Both anchors sit on the panel's lower corner (650, 10), so the offsets alone set the size,
    // 20 x 10.
    UIRect& icon = Element(group, {0, 0}, {0, 0}, {5, 5}, {25, 15});
    ExpectRect(icon.ScreenRect(), {655, 15}, {675, 25});
    EXPECT_EQ(icon.ScreenRect().center(), glm::vec2(665, 20));

    // A canvas further down starts over from the screen.
    SceneObject& inner = CreateObject("inner canvas", &panel.transform());
    inner.AddComponent<Canvas>();
    UIRect& corner = Element(inner, {1, 1}, {1, 1}, {-100, -40}, {0, 0});
    ExpectRect(corner.ScreenRect(), {1180, 680}, {1280, 720});

    // The same elements follow the new size at once: the panel now starts at 400 + 10. The size is
    // static state, hence the reset below.
    Input::SetScreenSize({800, 600});
    ExpectRect(panel.ScreenRect(), {410, 10}, {790, 290});
    ExpectRect(corner.ScreenRect(), {700, 560}, {800, 600});
    Input::SetScreenSize({1280, 720});
}

TEST(UIRectLayout, RectsAreHalfOpenSoNeighboursNeverShareAPoint) {
    const Rect left{{0, 0}, {100, 100}};
    const Rect right{{100, 0}, {200, 100}};
    for (glm::vec2 p : {glm::vec2(100, 50), glm::vec2(150, 0), glm::vec2(199.9f, 99.9f)}) {
        EXPECT_FALSE(left.Contains(p));
        EXPECT_TRUE(right.Contains(p));
    }
    EXPECT_FALSE(right.Contains({200, 50}));
    EXPECT_FALSE(right.Contains({150, 100}));
}
