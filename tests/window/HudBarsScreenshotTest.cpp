#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include "engine/render/gl/GLTextureCache.h"
#include "engine/render/gl/OffscreenContext.h"
#include "engine/render/gl/UIRenderer.h"
#include "game/hud/HudTemplate.h"
#include "support/PlayerWorld.h"

namespace {

constexpr int W = 1280;
constexpr int H = 720;

// One pixel, from the bottom-left.
glm::ivec3 Pixel(const std::vector<unsigned char>& rgba, int x, int y) {
    const unsigned char* p = &rgba[static_cast<size_t>(((H - 1 - y) * W + x) * 4)];
    return {p[0], p[1], p[2]};
}

// A point of a top-left bar's track at `fraction` of its length, in screen pixels from the bottom-left.
glm::ivec2 OnTrack(glm::vec2 min, glm::vec2 max, float fraction) {
    const float h = max.y - min.y;
    const float left = min.x + h + 6.0f;
    return {static_cast<int>(left + (max.x - left) * fraction), static_cast<int>(H + (min.y + max.y) * 0.5f)};
}

} // namespace

// The bars drawn at half health and a quarter of the stamina: the fill covers that part of the
// track and the rest shows the dark track.
TEST(HudBarsScreenshotTest, TheFillsCoverTheirShareOfTheTracks) {
    PlayerWorld w;
    ASSERT_TRUE(w.error.empty()) << w.error;
    w.Begin();
    w.player->hpSO->value = w.player->MAX_HP * 0.5f;
    w.player->staminaSO->value = static_cast<float>(w.player->gameConfig->stamina) * 0.25f;
    w.world.Frame();
    std::string error;
    auto ctx = engine::gl::OffscreenContext::Create(W, H, &error);
    ASSERT_NE(ctx, nullptr) << error;
    {
        engine::gl::GLTextureCache textures;
        engine::gl::UIRenderer ui(textures);
        ctx->Bind();
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        ui.Draw(W, H);
    }
    const auto rgba = ctx->ReadPixels();
    const struct {
        const char* bar;
        glm::vec2 min, max;
        float filled;
        bool red; // the health bar is red, the stamina bar yellow
    } cases[] = {
        {"health", HudTemplate::HP_BAR_MIN, HudTemplate::HP_BAR_MAX, 0.5f, true},
        {"stamina", HudTemplate::STAMINA_BAR_MIN, HudTemplate::STAMINA_BAR_MAX, 0.25f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bar);
        const glm::ivec2 in = OnTrack(c.min, c.max, c.filled * 0.5f);
        const glm::ivec2 out = OnTrack(c.min, c.max, c.filled + (1.0f - c.filled) * 0.5f);
        const glm::ivec3 fill = Pixel(rgba, in.x, in.y);
        const glm::ivec3 track = Pixel(rgba, out.x, out.y);
        EXPECT_GT(fill.x, 150) << "fill " << fill.x << "," << fill.y << "," << fill.z;
        if (c.red) {
            EXPECT_LT(fill.y, 100);
        } else {
            EXPECT_GT(fill.y, 120);
        }
        EXPECT_LT(track.x, 110) << "track " << track.x << "," << track.y << "," << track.z;
        EXPECT_LT(track.y, 110);
    }
}
