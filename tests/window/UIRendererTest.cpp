/*
 * Draws small UI worlds into an offscreen GL picture and judges the renderer by the pixels read
 * back, with draw calls counted where batching matters. A test lays out widgets, calls Render,
 * which clears, draws and stores the picture, and then probes that stored picture in the UI's
 * bottom-left coordinates. A changed widget shows only after another Render. The last test needs
 * no GL: it parses marked-up strings and compares characters and styles.
 */
#include "engine/render/gl/UIRenderer.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/input/Input.h"
#include "engine/render/gl/GLProgram.h"
#include "engine/render/gl/OffscreenContext.h"
#include "engine/render/gl/RichText.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Label.h"
#include "support/TempDir.h"
#include "support/UITestWorld.h"

using namespace engine;

namespace {

constexpr int W = 320;
constexpr int H = 180;

struct Rgba {
    int r, g, b, a;
    int brightness() const { return r + g + b; }
};

// A UI world drawn into a 320 x 180 offscreen picture over black; every test ends with no GL error.
class UIRendererTest : public ::testing::Test {
protected:
    // The context comes first, then the texture cache, which the renderer is built on.
    void SetUp() override {
        std::string error;
        ctx = gl::OffscreenContext::Create(W, H, &error);
        ASSERT_NE(ctx, nullptr) << error;
        Input::SetScreenSize({W, H});
        textures = std::make_unique<gl::GLTextureCache>();
        ui = std::make_unique<gl::UIRenderer>(*textures);
    }
    // Also runs when SetUp stopped early, hence the test of ctx. The renderer goes before the
    // cache it was given, and both before the context, since GL objects can only be deleted while
    // a context is current.
    void TearDown() override {
        if (ctx) {
            EXPECT_EQ(gl::CheckErrors("UI test"), 0);
        }
        ui.reset();
        textures.reset();
        ctx.reset();
        Input::SetScreenSize({1280, 720});
    }

    // The clear to opaque black makes any lit pixel the renderer's work; At and LitInsideOutside
    // read what the latest call left in pixels.
    void Render() {
        ctx->Bind();
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        ui->Draw(W, H);
        pixels = ctx->ReadPixels();
    }
    // Origin bottom-left, as the UI lays out.
    Rgba At(int x, int y) const {
        // The rows run from the top: At(0, 0) reads row 179, so its first byte is 179 * 320 * 4 =
        // 229120.
        const unsigned char* p = &pixels[static_cast<size_t>(((H - 1 - y) * W + x) * 4)];
        return {p[0], p[1], p[2], p[3]};
    }
    // Lit pixels inside and outside a rect.
    std::pair<int, int> LitInsideOutside(const Rect& r) const {
        // Each pixel counts by its centre, half a pixel in, so a rect with whole-number edges
        // never cuts through a test point.
        int inside = 0, outside = 0;
        for (int y = 0; y < H; ++y) {
            for (int x = 0; x < W; ++x) {
                if (At(x, y).brightness() > 0) {
                    (r.Contains({x + 0.5f, y + 0.5f}) ? inside : outside)++;
                }
            }
        }
        return {inside, outside};
    }

    UITestWorld world;
    std::unique_ptr<gl::OffscreenContext> ctx;
    std::unique_ptr<gl::GLTextureCache> textures;
    std::unique_ptr<gl::UIRenderer> ui;
    std::vector<unsigned char> pixels;
};

TEST_F(UIRendererTest, PlainImageFillsExactlyItsRectAndFillAmountKeepsTheLeftPart) {
    auto& canvas = world.Canvas();
    auto& image = world.Add<Image>(canvas, {{40, 30}, {140, 90}});
    image.color = {0, 1, 0, 1};
    // Half of the 100 pixel width ends at 40 + 50 = 90, and the lit area must then be 50 * 60 =
    // 3000 pixels.
    for (const auto& [fill, right] : {std::pair{1.0f, 140}, {0.5f, 90}, {0.0f, 40}}) {
        image.fillAmount = fill;
        Render();
        const auto [inside, outside] = LitInsideOutside({{40, 30}, {static_cast<float>(right), 90}});
        EXPECT_EQ(inside, (right - 40) * 60) << "fill " << fill;
        EXPECT_EQ(outside, 0) << "fill " << fill;
        if (right > 40) {
            EXPECT_EQ(At(40, 30).g, 255);
            EXPECT_EQ(At(right - 1, 89).g, 255);
        }
    }
}

TEST_F(UIRendererTest, FillAmountCutsTheSpriteInsteadOfSquashingIt) {
    // 16 x 4: the left half red, the right half blue.
    TempDir dir;
    std::vector<unsigned char> rgba(16 * 4 * 4, 255);
    // i counts pixels, so i % 16 is the column; alpha keeps the 255 it was filled with.
    for (int i = 0; i < 16 * 4; ++i) {
        const bool left = i % 16 < 8;
        rgba[static_cast<size_t>(i * 4 + 0)] = left ? 255 : 0;
        rgba[static_cast<size_t>(i * 4 + 1)] = 0;
        rgba[static_cast<size_t>(i * 4 + 2)] = left ? 0 : 255;
    }
    const std::string path = (dir.path() / "halves.png").string();
    ASSERT_TRUE(gl::WritePng(path, 16, 4, rgba));
    auto& image = world.Add<Image>(world.Canvas(), {{0, 0}, {200, 40}});
    image.sprite = path;
    image.fillAmount = 0.5f;
    Render();
    // Half of 200 leaves columns 0 to 99, all from the red half. A squashed sprite would turn blue
    // from x 50 on, which the second and third probes catch.
    for (int x : {2, 50, 90}) {
        EXPECT_GT(At(x, 20).r, 200) << x;
        EXPECT_LT(At(x, 20).b, 30) << x;
    }
    EXPECT_EQ(At(101, 20).brightness(), 0);
}

TEST_F(UIRendererTest, InvisibleWidgetsNeitherDrawNorSplitTheBatchAroundThem) {
    // Two white images with one of another texture between them, faded by the case.
    TempDir dir;
    const std::string path = (dir.path() / "red.png").string();
    std::vector<unsigned char> red(4 * 4 * 4, 0);
    for (size_t i = 0; i < red.size(); i += 4) {
        red[i] = red[i + 3] = 255;
    }
    ASSERT_TRUE(gl::WritePng(path, 4, 4, red));
    auto& canvas = world.Canvas();
    world.Add<Image>(canvas, {{0, 0}, {40, 40}}).color = {0, 1, 0, 1};
    auto& middle = world.Add<Image>(canvas, {{60, 0}, {100, 40}});
    middle.sprite = path;
    world.Add<Image>(canvas, {{120, 0}, {160, 40}}).color = {0, 1, 0, 1};
    // The two green images share one draw call if the middle one is skipped; drawn, its texture
    // splits them into three. The faint alphas lie on both sides of half a colour step: 0.0015 *
    // 255 is about 0.38 and rounds to 0, 0.003 * 255 is about 0.77 and rounds to 1.
    const struct {
        float alpha;
        int drawCalls;
        bool middleShows;
    } cases[] = {{0.0f, 1, false}, {0.0015f, 1, false}, {0.003f, 3, true}, {1.0f, 3, true}};
    for (const auto& c : cases) {
        middle.color = {1, 1, 1, c.alpha};
        Render();
        EXPECT_EQ(ui->drawCalls(), c.drawCalls) << "alpha " << c.alpha;
        EXPECT_EQ(At(80, 20).r > 0, c.middleShows) << "alpha " << c.alpha;
        EXPECT_EQ(At(20, 20).g, 255) << "alpha " << c.alpha;
        EXPECT_EQ(At(140, 20).g, 255) << "alpha " << c.alpha;
    }
}

TEST_F(UIRendererTest, LabelGlyphsStayInTheirRectAndColourTagsTintThem) {
    struct Case {
        const char* text;
        Rect rect;
        bool rich;
        bool red;
        int minLines;
    };
    const Case cases[] = {
        {"Hello, world", {{40, 60}, {280, 120}}, false, false, 1},
        {"Zwölf Boxkämpfer jagen Viktor", {{100, 10}, {220, 170}}, false, false, 3}, // wraps at spaces
        {"one\ntwo", {{100, 40}, {220, 140}}, false, false, 2},
        {"<color=#ff0000>Red</color>", {{40, 60}, {280, 120}}, true, true, 1},
    };
    auto& canvas = world.Canvas();
    auto& label = world.Add<Label>(canvas, {{0, 0}, {1, 1}});
    // The label was made with a 1 x 1 rect; each case moves it by its offsets, so one widget
    // serves all cases.
    auto& rect = *label.rect();
    for (const Case& c : cases) {
        label.text = c.text;
        label.richText = c.rich;
        label.fontSize = 24.0f;
        rect.offsetMin = c.rect.min;
        rect.offsetMax = c.rect.max;
        Render();
        const auto [inside, outside] = LitInsideOutside(c.rect);
        EXPECT_GT(inside, 100) << c.text;
        EXPECT_EQ(outside, 0) << c.text;
        int top = -1, bottom = H, lit = 0, reddish = 0;
        for (int y = 0; y < H; ++y) {
            for (int x = 0; x < W; ++x) {
                const Rgba p = At(x, y);
                // Takes the solid parts of the glyphs and leaves out their dim, smoothed edges.
                if (std::max({p.r, p.g, p.b}) > 150) {
                    top = std::max(top, y);
                    bottom = std::min(bottom, y);
                    ++lit;
                    reddish += p.g < 40 && p.b < 40;
                }
            }
        }
        // Every further line adds 24 rows and 10 stand for the glyphs themselves: three lines need
        // at least 2 * 24 + 10 = 58.
        EXPECT_GE(top - bottom, (c.minLines - 1) * 24 + 10) << c.text;
        EXPECT_EQ(reddish, c.red ? lit : 0) << c.text;
    }
}

TEST_F(UIRendererTest, JoystickKnobFollowsTheKeyboardDirection) {
    auto& stick = world.Add<Joystick>(world.Canvas(), {{110, 40}, {210, 140}}); // centre (160, 90)
    stick.SetKeyboardDirection({0, 0});
    Render();
    // A copy, since the next Render overwrites pixels.
    const std::vector<unsigned char> still = pixels;
    const glm::vec2 directions[] = {{1, 0}, {0, -1}, {-0.6f, 0.6f}};
    for (const glm::vec2 d : directions) {
        stick.SetKeyboardDirection(d);
        Render();
        // Where the picture got brighter is where the knob went.
        glm::vec2 sum{0.0f};
        int count = 0;
        for (int y = 0; y < H; ++y) {
            for (int x = 0; x < W; ++x) {
                const size_t i = static_cast<size_t>(((H - 1 - y) * W + x) * 4);
                if (pixels[i] > still[i] + 20) {
                    sum += glm::vec2(x + 0.5f, y + 0.5f);
                    ++count;
                }
            }
        }
        ASSERT_GT(count, 50) << d.x << "," << d.y;
        const glm::vec2 centre = sum / static_cast<float>(count);
        // The knob's reach is half of the 100 pixel stick. For (-0.6, 0.6) the bright centre
        // should be near (130, 120).
        EXPECT_NEAR(centre.x, 160 + d.x * 50, 3.0f) << d.x << "," << d.y;
        EXPECT_NEAR(centre.y, 90 + d.y * 50, 3.0f) << d.x << "," << d.y;
    }
}

TEST_F(UIRendererTest, FrameTimeOverlayGoesWhereItIsPlacedAndLeavesTheRestUncovered) {
    // A white label-sized image in the top-left corner, where the overlay sits by default.
    const Rect label{{12, H - 40}, {112, H - 12}};
    world.Add<Image>(world.Canvas(), label).color = {1, 1, 1, 1};
    ui->ReportFrameTime(16.7f);
    ui->SetFrameTimeOverlay(true);
    auto whiteInLabel = [&] {
        int white = 0;
        for (int y = static_cast<int>(label.min.y); y < static_cast<int>(label.max.y); ++y) {
            for (int x = static_cast<int>(label.min.x); x < static_cast<int>(label.max.x); ++x) {
                // 700 of 765 is close to pure white, so pixels the overlay darkens drop out.
                white += At(x, y).brightness() > 700 ? 1 : 0;
            }
        }
        return white;
    };
    const int labelArea = static_cast<int>((label.max.x - label.min.x) * (label.max.y - label.min.y));
    const struct {
        const char* what;
        glm::vec2 place; // from the top-left corner, in pixels right and down
        bool coversLabel;
    } cases[] = {{"by default", {8, 8}, true}, {"below the label", {8, 50}, false}, {"to its right", {115, 8}, false}};
    for (const auto& c : cases) {
        ui->SetFrameTimeOverlayPlace(c.place);
        Render();
        // The label has 100 * 28 = 2800 pixels; the overlay covers it when fewer than 1400 are
        // still white.
        EXPECT_EQ(whiteInLabel() < labelArea / 2, c.coversLabel) << c.what;
        // The place counts down from the top, Rect up from the bottom: {8, 50} gives rows 180 - 50
        // - 46 = 84 to 130.
        const Rect box{{c.place.x, H - c.place.y - 46}, {c.place.x + 200, H - c.place.y}};
        int lit = 0;
        for (int y = static_cast<int>(box.min.y); y < static_cast<int>(box.max.y); ++y) {
            // Stops at the picture's edge, where At would run on into the next row.
            for (int x = static_cast<int>(box.min.x); x < std::min(W, static_cast<int>(box.max.x)); ++x) {
                const bool inLabel = label.Contains({x + 0.5f, y + 0.5f});
                // The label's own white is left out, as it would pass for text.
                lit += !inLabel && At(x, y).brightness() > 300 ? 1 : 0;
            }
        }
        EXPECT_GT(lit, 20) << c.what << ": the overlay's text";
    }
}

TEST_F(UIRendererTest, DrawOrderFollowsCanvasOrderThenHierarchy) {
    // Enabled first but sorted higher: it must win over the canvas made after it.
    auto& top = world.Canvas(1, "top");
    world.Add<Image>(top, {{0, 0}, {40, 40}}).color = {1, 0, 0, 1};
    auto& bottom = world.Canvas(0, "bottom");
    auto& parent = world.Add<Image>(bottom, {{0, 0}, {200, 100}});
    parent.color = {0, 0, 1, 1};
    auto& child = world.Add<Image>(parent.sceneObject(), {{100, 0}, {150, 50}}); // from the parent's corner
    child.color = {0, 1, 0, 1};
    // Overlaps the child from x 140 to 150, where the probe at 145 sees which is on top.
    world.Add<Image>(bottom, {{140, 0}, {160, 20}}).color = {1, 1, 0, 1}; // a later sibling of the parent
    auto& hidden = world.Add<Image>(bottom, {{60, 60}, {80, 80}});
    hidden.color = {1, 1, 1, 1};
    // It lies over the blue parent, whose colour is what (70, 70) has to show.
    hidden.sceneObject().SetActive(false);
    Render();
    const auto expect = [&](int x, int y, Rgba want, const char* what) {
        const Rgba got = At(x, y);
        EXPECT_TRUE(got.r == want.r && got.g == want.g && got.b == want.b)
            << what << ": " << got.r << "," << got.g << "," << got.b;
    };
    expect(10, 10, {255, 0, 0, 255}, "higher canvas over lower");
    expect(120, 10, {0, 255, 0, 255}, "child over parent");
    expect(145, 10, {255, 255, 0, 255}, "later sibling over an earlier one's child");
    expect(70, 70, {0, 0, 255, 255}, "inactive object not drawn");
}

TEST(RichTextTest, ReadsKnownTagsAndKeepsEverythingElseAsText) {
    const gl::RichText::Style base{false, {1, 1, 1, 0.5f}, 20.0f};
    struct Case {
        const char* text;
        bool markup;
        std::u32string chars;
        int styled; // index of a char to check, or -1
        bool bold;
        glm::vec4 color;
        float size;
    };
    // Tags may close out of order: in the fourth case the colour ends first and s keeps only the
    // size of 40. A tag's alpha multiplies the base's, so 0x80 gives 128 / 255 * 0.5, about 0.25.
    // Unknown, unmatched or zero-size tags stay as text, and the stray byte \xff becomes U+FFFD.
    const Case cases[] = {
        {"a<b>b</b>c", true, U"abc", 1, true, {1, 1, 1, 0.5f}, 20},
        {"a<b>b</b>c", true, U"abc", 2, false, {1, 1, 1, 0.5f}, 20},
        {"<color=#ff000080>r</color>w", true, U"rw", 0, false, {1, 0, 0, 0.25f}, 20},
        {"<color=#00ff00><size=40>g</color>s</size>", true, U"gs", 1, false, {1, 1, 1, 0.5f}, 40},
        {"<b>x</b>", false, U"<b>x</b>", -1, false, {}, 0},
        {"<i>x</i></b><color=red>y<size=0>", true, U"<i>x</i></b><color=red>y<size=0>", -1, false, {}, 0},
        {"a < b <b", true, U"a < b <b", -1, false, {}, 0},
        {"Zw\xc3\xb6lf \xe2\x80\x94 \xff!", true, U"Zwölf — \uFFFD!", -1, false, {}, 0},
    };
    gl::RichText rich;
    for (const Case& c : cases) {
        // One parser takes every case, so Parse has to drop the result before.
        rich.Parse(c.text, c.markup, base);
        std::u32string got;
        for (const auto& ch : rich.chars()) {
            got.push_back(ch.codepoint);
        }
        EXPECT_TRUE(got == c.chars) << c.text;
        // Keeps a parse that came out too short from being indexed past its end; the character
        // check has then failed already.
        if (c.styled >= 0 && static_cast<size_t>(c.styled) < rich.chars().size()) {
            const auto& s = rich.styles()[static_cast<size_t>(rich.chars()[static_cast<size_t>(c.styled)].style)];
            EXPECT_EQ(s.bold, c.bold) << c.text;
            EXPECT_NEAR(s.color.x, c.color.x, 1e-3f) << c.text;
            EXPECT_NEAR(s.color.y, c.color.y, 1e-3f) << c.text;
            // Looser than the colours, as 128 / 255 is slightly over a half.
            EXPECT_NEAR(s.color.w, c.color.w, 1e-2f) << c.text;
            EXPECT_EQ(s.size, c.size) << c.text;
        }
    }
}

} // namespace
