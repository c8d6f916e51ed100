/*
 * Runs a real DesktopApp on SDL's offscreen video driver and checks its frame loop, its render
 * scale and its life as the current window. OpenApp makes the window; RunThreeFrames drives the
 * loop with a draw callback that records the size, framebuffer and viewport it was given. The
 * worlds, and the settings store where there is one, are declared before the app, so they outlive
 * it.
 */
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/AppQuit.h"
#include "engine/platform/desktop/DesktopApp.h"
#include "engine/store/SettingsStore.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

// `framebuffer` starts at -1 because 0 is a real answer, the window's own; a query that wrote
// nothing would otherwise pass for it.
struct Drawn {
    glm::ivec2 size{0, 0};
    GLint framebuffer = -1;
    GLint viewport[4] = {0, 0, 0, 0};
    GLenum error = GL_NO_ERROR;
};

// Runs three frames that clear the screen, recording what each callback was given.
std::vector<Drawn> RunThreeFrames(DesktopApp& app, TestWorld& world, long& frames) {
    std::vector<Drawn> drawn;
    // The third argument tells the loop whether to go on. It turns false once three pictures are
    // recorded, so the drawing itself ends the run.
    frames = app.Run(
        world.engine,
        [&](int width, int height) {
            Drawn d;
            d.size = {width, height};
            glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &d.framebuffer);
            glGetIntegerv(GL_VIEWPORT, d.viewport);
            glClearColor(0.1f, 0.2f, 0.3f, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            // Read after both clears, so an error from the queries or the clears shows up in this
            // frame's record.
            d.error = glGetError();
            drawn.push_back(d);
        },
        [&] { return drawn.size() < 3; });
    return drawn;
}

std::unique_ptr<DesktopApp> OpenApp(SettingsStore* store) {
    // Set before Create, because SDL reads the variable when its video part starts.
    setenv("SDL_VIDEODRIVER", "offscreen", 1); // no display here
    std::string error;
    auto app = DesktopApp::Create("Desktop app test", store, &error);
    EXPECT_NE(app, nullptr) << error;
    return app;
}

} // namespace

TEST(DesktopAppTest, RunsRealFramesIntoTheWindowUntilToldToStop) {
    TestWorld world;
    auto app = OpenApp(nullptr);
    ASSERT_NE(app, nullptr);
    EXPECT_EQ(app->title(), "Desktop app test") << "the title the game passes";
    const glm::ivec2 window = app->drawableSize();
    ASSERT_GT(window.x, 0);
    // The frame count is static and not tied to this run, so the test compares the difference, not
    // the value.
    const long before = Time::frameCount();
    long frames = 0;
    const auto drawn = RunThreeFrames(*app, world, frames);
    EXPECT_EQ(frames, 3);
    EXPECT_EQ(Time::frameCount() - before, 3) << "one engine frame per window frame";
    ASSERT_EQ(drawn.size(), 3u);
    for (const Drawn& d : drawn) {
        EXPECT_EQ(d.size, window);
        EXPECT_EQ(d.framebuffer, 0) << "the window's own";
        // Elements 2 and 3 of a GL viewport are its width and height; 0 and 1 are its corner.
        EXPECT_EQ(d.viewport[2], window.x);
        EXPECT_EQ(d.viewport[3], window.y);
        EXPECT_EQ(d.error, static_cast<GLenum>(GL_NO_ERROR));
    }
    EXPECT_EQ(Input::screenSize(), glm::vec2(window));
}

// The scale and vsync are put in the store before the app is created, since that is when it picks
// them up. Later changes go the other way, from the app's setters back into the store.
TEST(DesktopAppTest, ScaledPictureDrawsOffscreenAndSettingsChangesAreSaved) {
    TestWorld world;
    SettingsStore store;
    store.SetFloat("window.resolutionScale", 0.5f);
    store.SetInt("window.vsync", 0);
    auto app = OpenApp(&store);
    ASSERT_NE(app, nullptr);
    EXPECT_EQ(app->settings().resolutionScale, 0.5f);
    EXPECT_FALSE(app->vsyncActive());
    const glm::ivec2 window = app->drawableSize();

    long frames = 0;
    auto drawn = RunThreeFrames(*app, world, frames);
    ASSERT_EQ(drawn.size(), 3u);
    // A scale of 0.5 halves both sides: a 1280 x 720 window would be drawn at 640 x 360.
    EXPECT_EQ(drawn[2].size, window / 2);
    EXPECT_NE(drawn[2].framebuffer, 0) << "an offscreen picture, stretched afterwards";
    EXPECT_EQ(drawn[2].viewport[2], window.x / 2);
    EXPECT_EQ(drawn[2].error, static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_EQ(Input::screenSize(), glm::vec2(window)) << "touches stay in window pixels";

    app->SetResolutionScale(0.1f);
    // 0.1 is below the smallest scale allowed, so 0.5 is what gets saved; the store holds the
    // value in use, not the one asked for.
    EXPECT_EQ(store.GetFloat("window.resolutionScale"), 0.5f) << "clamped";
    app->SetResolutionScale(1.0f);
    app->SetVsync(true);
    EXPECT_EQ(store.GetFloat("window.resolutionScale"), 1.0f);
    EXPECT_EQ(store.GetInt("window.vsync"), 1);
    drawn = RunThreeFrames(*app, world, frames);
    // Back at full scale the same app draws straight into the window again, with no restart.
    EXPECT_EQ(drawn[0].size, window);
    EXPECT_EQ(drawn[0].framebuffer, 0);
}

// Quit support and the current window control exist just as long as an app does. The inner block
// destroys the app before the last checks, so they see the state after the window has gone.
TEST(DesktopAppTest, AQuitTheGameAsksForEndsTheLoopAfterThatFrameAndTheWindowIsTheWindowControl) {
    TestWorld world;
    EXPECT_FALSE(AppQuit::available()) << "no window: nothing to quit";
    EXPECT_EQ(WindowControl::Current(), nullptr);
    {
        auto app = OpenApp(nullptr);
        ASSERT_NE(app, nullptr);
        EXPECT_TRUE(AppQuit::available());
        EXPECT_EQ(WindowControl::Current(), app.get());
        int drawn = 0;
        const long frames = app->Run(
            world.engine,
            [&](int, int) {
                if (++drawn == 2) {
                    AppQuit::Request(); // as a Quit button does in the middle of a frame
                }
            },
            [&] { return drawn < 10; }); // a quit not honoured ends here, not never
        // The request comes in the middle of the second frame; that frame is finished and counted,
        // and no third one starts.
        EXPECT_EQ(frames, 2);
        // The request is static, not part of this app, so it is withdrawn here rather than left
        // behind for later tests.
        AppQuit::Clear();
    }
    EXPECT_FALSE(AppQuit::available());
    EXPECT_EQ(WindowControl::Current(), nullptr) << "gone with its window";
}
