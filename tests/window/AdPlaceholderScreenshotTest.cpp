/*
 * Draws a simulated full-screen ad and a banner over a mock game canvas and checks the picture by
 * counting pixels of known colours. Each Render call draws the UI into an offscreen context and
 * refreshes the `pixels` buffer, which At, GamePixels and Bright then read. A test therefore
 * advances the world first, renders next and measures last; measuring without a new Render would
 * look at the previous picture.
 */
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/gl/GLProgram.h"
#include "engine/render/gl/OffscreenContext.h"
#include "engine/render/gl/UIRenderer.h"
#include "engine/ui/Image.h"
#include "support/AdNetworkWorld.h"

namespace {

using engine::AdFormat;

constexpr int W = 1280;
constexpr int H = 720;

struct Rgb {
    int r, g, b;
};

// The simulated network's placeholders drawn over a game canvas: the full-screen ad during its
// countdown, then with its close button, then the banner strip alone. Each picture is saved in the
// temporary folder (facechase-ad-*.png) for a look.
class AdPlaceholderScreenshotTest : public testing::Test {
protected:
    // The renderer takes the texture cache by reference and both need a GL context, so they are
    // made in the order context, cache, renderer.
    void SetUp() override {
        std::string error;
        ctx = engine::gl::OffscreenContext::Create(W, H, &error);
        ASSERT_NE(ctx, nullptr) << error;
        textures = std::make_unique<engine::gl::GLTextureCache>();
        ui = std::make_unique<engine::gl::UIRenderer>(*textures);
        // The game: a green canvas, its buttons bottom right.
        engine::SceneObject& game = world.Canvas(0, "game");
        // The two fills are picked to be told apart by channel thresholds: 0.5 green is about 128
        // of 255 with red near 26, and 0.9 red is about 230 with green near 26. GamePixels depends
        // on these values.
        world.Add<engine::Image>(game, {{0, 0}, {W, H}}).color = {0.1f, 0.5f, 0.2f, 1.0f};
        world.Add<engine::Image>(game, {{1100, 20}, {1260, 180}}).color = {0.9f, 0.1f, 0.1f, 1.0f};
    }
    // Goes in reverse order of creation: the renderer refers to the cache, and both should let go
    // of their GL objects while the context still exists.
    void TearDown() override {
        ui.reset();
        textures.reset();
        ctx.reset();
    }

    void Render(const std::string& name) {
        ctx->Bind();
        // Black counts neither as a game colour nor as bright, so places nothing was drawn on add
        // to no count.
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        ui->Draw(W, H);
        EXPECT_EQ(engine::gl::CheckErrors("ad placeholder"), 0);
        // Read before the file is saved: a failed save returns from Render alone, and the test's
        // later checks still see this picture.
        pixels = ctx->ReadPixels();
        const std::string path = (std::filesystem::temp_directory_path() / ("facechase-ad-" + name + ".png")).string();
        ASSERT_TRUE(ctx->SavePng(path));
        std::cout << "ad picture: " << path << "\n";
    }
    // Origin bottom-left.
    Rgb At(int x, int y) const {
        // The buffer's rows run from the top with four bytes a pixel, so y is flipped. At(0, 0)
        // reads byte (719 * 1280 + 0) * 4 = 3681280, the start of the last row.
        const unsigned char* p = &pixels[static_cast<std::size_t>(((H - 1 - y) * W + x) * 4)];
        return {p[0], p[1], p[2]};
    }
    // Pixels in the rect that look like the game's green or red.
    int GamePixels(glm::ivec2 min, glm::ivec2 max) const {
        int n = 0;
        for (int y = min.y; y < max.y; ++y) {
            for (int x = min.x; x < max.x; ++x) {
                const Rgb c = At(x, y);
                n += (c.g > 100 && c.r < 60) || (c.r > 200 && c.g < 60);
            }
        }
        return n;
    }
    // Counts near-white pixels, which is how the tests find text and the close button; `max` is
    // exclusive, as in GamePixels.
    int Bright(glm::ivec2 min, glm::ivec2 max) const {
        int n = 0;
        for (int y = min.y; y < max.y; ++y) {
            for (int x = min.x; x < max.x; ++x) {
                const Rgb c = At(x, y);
                n += c.r > 200 && c.g > 200 && c.b > 200;
            }
        }
        return n;
    }

    AdNetworkWorld world;
    std::unique_ptr<engine::gl::OffscreenContext> ctx;
    std::unique_ptr<engine::gl::GLTextureCache> textures;
    std::unique_ptr<engine::gl::UIRenderer> ui;
    std::vector<unsigned char> pixels;
};

TEST_F(AdPlaceholderScreenshotTest, TheAdCoversTheGameWithItsCountdownThenItsCloseButtonAndTheBannerStaysBelow) {
    // Captures from before the first ad call, so the error count at the end covers loading,
    // showing and closing.
    engine::LogCapture log;
    world.options.ads.of(AdFormat::Interstitial).loadSeconds = 0.0;
    world.options.ads.of(AdFormat::Interstitial).closeAfterSeconds = 3.0;
    world.options.ads.of(AdFormat::Banner).loadSeconds = 0.0;
    auto& ads = world.Make();
    ads.CreateBanner(AdFormat::Banner, "b", engine::AdPosition::BottomCenter);
    ads.SetBannerWidth(AdFormat::Banner, "b", 320.0f);
    ads.ShowBanner(AdFormat::Banner, "b");
    ads.Load(AdFormat::Interstitial, "i");
    world.Frames(2);
    ads.Show(AdFormat::Interstitial, "i", "InGame");
    // Half a second into a three-second countdown, the ad is up but cannot be closed yet.
    world.Seconds(0.5);
    ASSERT_TRUE(ads.fullScreenShowing());

    const glm::ivec2 closeMin{W - 130, H - 80};
    const glm::ivec2 closeMax{W - 20, H - 20};
    Render("countdown");
    EXPECT_EQ(GamePixels({0, 0}, {W, H}), 0) << "the ad covers the whole game, banner included";
    EXPECT_EQ(Bright(closeMin, closeMax), 0) << "no close button during the countdown";
    EXPECT_GT(Bright({W - 470, H - 80}, {W - 150, H - 20}), 50) << "the countdown label";
    EXPECT_GT(Bright({W / 2 - 300, H / 2 - 60}, {W / 2 + 300, H / 2 + 60}), 200) << "the title";

    // Brings the time shown to about 3.5 s, past the 3 s countdown.
    world.Seconds(3.0);
    Render("closable");
    // The region is 110 by 60, 6600 pixels, and more than 3300 must be bright: a filled button
    // passes, a few thin strokes do not.
    EXPECT_GT(Bright(closeMin, closeMax), (130 - 20) * 60 / 2) << "the close button";

    ASSERT_TRUE(ads.RequestClose());
    world.Frames(2);
    Render("banner");
    EXPECT_GT(GamePixels({0, 60}, {W, H}), W * (H - 60) / 2) << "the game is back";
    // A 320 wide banner centred on 1280 spans x 480 to 800, so x = 490 is 10 pixels inside its
    // left edge, clear of a centred label.
    const Rgb banner = At(W / 2 - 150, 25);
    EXPECT_GT(banner.r, 200);
    EXPECT_GT(banner.g, 150);
    EXPECT_LT(banner.b, 120) << "the banner box sits at the bottom centre";
    EXPECT_EQ(GamePixels({W / 2 - 155, 0}, {W / 2 + 155, 50}), 0);
    // The strip from y 55 to 100 holds 300 * 45 = 13500 pixels. Needing more than 12000 game
    // pixels there shows that the banner ends close to y = 50.
    EXPECT_GT(GamePixels({W / 2 - 150, 55}, {W / 2 + 150, 100}), 300 * 40) << "and is 50 high";
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

} // namespace
