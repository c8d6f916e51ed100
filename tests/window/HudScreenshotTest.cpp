/*
 * Draws the player's HUD and the frame-time overlay into a 1280x720 offscreen picture, then checks
 * it by counting pixels that differ from the backdrop. A second check works on screen rects
 * instead of pixels, to show that the overlay covers no active UI rect.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/render/gl/OffscreenContext.h"
#include "engine/render/gl/UIRenderer.h"
#include "engine/ui/Rect.h"
#include "engine/ui/UIRect.h"
#include "support/PlayerWorld.h"
#include "support/UIPicture.h"

namespace {

// Lit pixels (anything but the backdrop) in a screen rect given bottom-left.
int Lit(const std::vector<unsigned char>& rgba, int width, int height, glm::ivec2 min, glm::ivec2 max) {
    int lit = 0;
    for (int y = min.y; y < max.y; ++y) {
        for (int x = min.x; x < max.x; ++x) {
            // The picture's rows run from the top, so y is flipped: in a 720 high picture y 60
            // reads row 659.
            const unsigned char* p = &rgba[static_cast<size_t>(((height - 1 - y) * width + x) * 4)];
            lit += p[0] != 40 || p[1] != 44 || p[2] != 52;
        }
    }
    return lit;
}

// The player's HUD as the level builds it, over a plain backdrop, saved as facechase-hud.png in the
// temporary folder for a look.
TEST(HudScreenshotTest, DrawsThePlayersHudCleanly) {
    PlayerWorld w;
    ASSERT_TRUE(w.error.empty()) << w.error;
    w.Begin();
    // Capturing starts after the world has begun, so the error count speaks for the drawing alone.
    engine::LogCapture log;
    auto ctx = DrawUIPicture({1280, 720}, "hud", [](engine::gl::UIRenderer& ui) {
        ui.SetFrameTimeOverlay(true);
        ui.SetFrameTimeOverlayPlace(PlayerTemplate::DEBUG_OVERLAY_PLACE); // as the window does
        for (float ms : {16.4f, 17.1f, 15.9f, 21.3f, 16.6f}) {
            ui.ReportFrameTime(ms);
        }
    });
    ASSERT_NE(ctx, nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    const auto rgba = ctx->ReadPixels();
    EXPECT_GT(Lit(rgba, 1280, 720, {60, 60}, {320, 320}), 10000) << "joystick";
    EXPECT_GT(Lit(rgba, 1280, 720, {920, 590}, {1220, 630}), 200) << "sensitivity number";
    const glm::vec2 place = PlayerTemplate::DEBUG_OVERLAY_PLACE;
    // The overlay's place is measured from the top-left and rects from the bottom-left, so its top
    // edge is 720 - place.y and its bottom edge lies the overlay's height below that.
    const engine::Rect overlay{{place.x, 720.0f - place.y - engine::gl::UIRenderer::OVERLAY_SIZE.y},
                               {place.x + engine::gl::UIRenderer::OVERLAY_SIZE.x, 720.0f - place.y}};
    EXPECT_GT(Lit(rgba, 1280, 720, glm::ivec2(overlay.min), glm::ivec2(overlay.min) + glm::ivec2(160, 46)), 7000)
        << "frame-time overlay";
    for (engine::UIRect* rect : engine::FindObjectsOfType<engine::UIRect>()) {
        if (!rect->isActiveAndEnabled()) {
            continue;
        }
        const engine::Rect r = rect->ScreenRect();
        // The comparisons are strict, so rects that just share an edge do not count as
        // overlapping.
        const bool overlaps =
            r.min.x < overlay.max.x && overlay.min.x < r.max.x && r.min.y < overlay.max.y && overlay.min.y < r.max.y;
        EXPECT_FALSE(overlaps) << "the frame-time overlay covers " << rect->sceneObject().name;
    }
}

} // namespace
