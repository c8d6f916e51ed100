/*
 * Draws small scenes into a 160x120 offscreen picture and checks single pixels and the renderer's
 * counters. A test sets up a world, adds a camera and objects, and calls Render, which draws,
 * collects the GL errors and reads the picture back into the fixture. At and Centre then pick
 * colours out of the latest picture, so they have to come after a Render, and Near compares them
 * with some slack. Tests that loop over cases make a new world for each one, so that objects of
 * one case do not show up in the next.
 */
#include "engine/render/gl/SceneRenderer.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <glm/geometric.hpp>
#include <set>

#include "engine/render/Billboard.h"
#include "engine/render/Camera.h"
#include "engine/render/FullScreenEffect.h"
#include "engine/render/Lighting.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/gl/GLProgram.h"
#include "engine/render/gl/OffscreenContext.h"
#include "game/level/LevelLibrary.h"
#include "support/LevelFixture.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

// The draw, the projection in At and the pixel lookup share this size; if they differed, a world
// point would be looked up at the wrong pixel.
constexpr int W = 160;
constexpr int H = 120;

struct Rgb {
    int r, g, b;
};

// Lets gtest and the streamed messages print a colour as three numbers when a check fails.
std::ostream& operator<<(std::ostream& out, const Rgb& c) {
    return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

// Each channel has to be within 24 on its own, so rounding and blending may shift a colour a
// little: for an expected red of 128, 104 still passes and 103 does not.
bool Near(const Rgb& a, const Rgb& b) {
    constexpr int tolerance = 24;
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

const Rgb BLACK{0, 0, 0}, WHITE{255, 255, 255}, RED{255, 0, 0}, GREEN{0, 255, 0}, BLUE{0, 0, 255};

// A renderer on a small offscreen picture, and a camera at the origin looking along +z.
class SceneRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        // The context has to exist before the texture cache and the renderer, which work with GL.
        // A failed assertion here also keeps gtest from running the test body.
        ctx = gl::OffscreenContext::Create(W, H, &error);
        ASSERT_NE(ctx, nullptr) << error;
        textures = std::make_unique<gl::GLTextureCache>();
        scene = std::make_unique<gl::SceneRenderer>(*textures);
    }

    Camera& AddCamera(glm::vec3 position = glm::vec3(0.0f), float yaw = 0.0f) {
        SceneObject& o = CreateObject("camera");
        o.transform().SetPosition(position);
        o.transform().SetEulerAngles({0.0f, yaw, 0.0f});
        return o.AddComponent<Camera>();
    }

    // The mesh starts without a material of its own; a test that wants a texture sets one on the
    // returned renderer. The default white leaves the colour to the light, the fog or the texture.
    MeshRenderer& AddMesh(std::shared_ptr<const Mesh> mesh, glm::vec3 position, glm::vec4 color = glm::vec4(1.0f)) {
        SceneObject& o = CreateObject("mesh");
        o.transform().SetPosition(position);
        auto& r = o.AddComponent<MeshRenderer>();
        r.mesh = std::move(mesh);
        r.color = color;
        return r;
    }

    void Render(const Camera& camera) {
        ctx->Bind();
        scene->Draw(&camera, W, H);
        // Errors are collected before the pixels are read back, so the count does not include the
        // read-back.
        errors = gl::CheckErrors("scene test");
        pixels = ctx->ReadPixels();
    }

    // x and y in pixels from the top-left.
    Rgb At(int x, int y) const {
        // A point off the picture is recorded as a failure instead of being read from outside the
        // buffer. The recorded failure is what counts: the returned -1 is within Near's slack of
        // black and would pass a check for black.
        if (x < 0 || y < 0 || x >= W || y >= H) {
            ADD_FAILURE() << "pixel " << x << ", " << y << " is off the picture";
            return {-1, -1, -1};
        }
        const unsigned char* p = &pixels[static_cast<size_t>((y * W + x) * 4)];
        return {p[0], p[1], p[2]};
    }
    // The pixel where a world point lands.
    Rgb At(const Camera& camera, glm::vec3 world) const {
        // The projected y counts from the bottom and the picture's rows from the top: a screen y
        // of 60 becomes row 119 - 60 = 59.
        const glm::vec3 s = camera.WorldToScreenPoint(world, {W, H});
        return At(static_cast<int>(s.x), H - 1 - static_cast<int>(s.y));
    }
    Rgb Centre() const { return At(W / 2, H / 2); }

    // Members are destroyed in reverse order, so the renderer goes first, then the texture cache
    // it was given, and the context last, while GL is still there for both.
    std::unique_ptr<gl::OffscreenContext> ctx;
    std::unique_ptr<gl::GLTextureCache> textures;
    std::unique_ptr<gl::SceneRenderer> scene;
    std::vector<unsigned char> pixels;
    // Starts at a value no check expects, so a test that looks at it without having rendered
    // fails.
    int errors = -1;
};

// 8x8: the top two rows blue, a red 4x4 centre, green elsewhere; the left two columns cut out, by a
// mask or by the picture's alpha.
std::shared_ptr<Material> FaceMaterial(bool withMask) {
    // The face starts as zeros and the mask as all 255, so the loop has to write just the mask's
    // red channel. The other mask channels stay at 255, which means a cut shows only if red is the
    // channel that masks.
    std::vector<std::uint8_t> face(8 * 8 * 4), mask(8 * 8 * 4, 255);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            std::uint8_t* p = &face[static_cast<size_t>((y * 8 + x) * 4)];
            const bool centre = x >= 2 && x < 6 && y >= 2 && y < 6;
            p[0] = centre ? 255 : 0;
            p[1] = !centre && y >= 2 ? 255 : 0;
            p[2] = y < 2 ? 255 : 0;
            const bool cut = x < 2;
            // One way of cutting at a time: with the mask the alpha stays 255 even in columns 0
            // and 1, so the mask alone has to cut them; without it their alpha is 0 and no mask is
            // set.
            p[3] = cut && !withMask ? 0 : 255;
            mask[static_cast<size_t>((y * 8 + x) * 4)] = cut ? 0 : 255;
        }
    }
    auto material = std::make_shared<Material>("Unlit", "face");
    material->SetTexture("_MainTex", Texture::FromPixels("face", 8, 8, face));
    if (withMask) {
        material->SetTexture("_MaskTex", Texture::FromPixels("mask", 8, 8, mask));
    }
    return material;
}

// A 2x2 face standing five units ahead, centred on the view.
Billboard& AddFace(bool withMask) {
    SceneObject& o = CreateObject("nextbot");
    // The position is the middle of the face's bottom edge, not its centre: from y -1 a height of
    // 2 reaches up to y 1, which puts the centre at eye level.
    o.transform().SetPosition({0.0f, -1.0f, 5.0f});
    auto& b = o.AddComponent<Billboard>();
    b.material = FaceMaterial(withMask);
    b.size = {2.0f, 2.0f};
    return b;
}

TEST_F(SceneRendererTest, ABillboardShowsItsFaceTheRightWayRoundAndCutsOutByMaskOrAlpha) {
    for (bool withMask : {true, false}) {
        SCOPED_TRACE(withMask ? "mask" : "alpha");
        TestWorld world;
        const Camera& camera = AddCamera();
        AddFace(withMask);
        Render(camera);
        EXPECT_EQ(errors, 0);
        // The centre of the view falls on column 4, row 4 of the 8x8 picture, inside the red block
        // that spans columns and rows 2 to 5.
        EXPECT_PRED2(Near, Centre(), RED) << Centre();
        // Picture u runs left to right on screen, v bottom to top.
        EXPECT_PRED2(Near, At(camera, {0.8f, -0.5f, 5.0f}), GREEN) << At(camera, {0.8f, -0.5f, 5.0f});
        // Height 0.85 is 0.15 below the top edge, which is 0.6 of a texel and so row 0, blue.
        // Upside down, the same point would show the green of row 7.
        EXPECT_PRED2(Near, At(camera, {0.0f, 0.85f, 5.0f}), BLUE) << At(camera, {0.0f, 0.85f, 5.0f});
        // x -0.8 is 0.2 from the left edge, which is 0.8 of a texel and so column 0, one of the
        // two cut out. Mirrored, the green of column 7 would show here.
        EXPECT_PRED2(Near, At(camera, {-0.8f, 0.0f, 5.0f}), BLACK) << "cut-out pixel";
        EXPECT_PRED2(Near, At(5, 5), BLACK);
        EXPECT_PRED2(Near, At(W - 5, H - 5), BLACK);
    }
}

TEST_F(SceneRendererTest, AWallBetweenTheCameraAndABillboardHidesIt) {
    TestWorld world;
    const Camera& camera = AddCamera();
    AddFace(true);
    // The wall is blue and the middle of the face red, so the centre pixel tells which of them
    // won. The face at z 5 lies behind the wall at z 3 and has to lose to it.
    AddMesh(Mesh::Box({4.0f, 4.0f, 0.2f}), {0.0f, 0.0f, 3.0f}, {0.0f, 0.0f, 1.0f, 1.0f});
    Render(camera);
    EXPECT_PRED2(Near, Centre(), BLUE) << Centre();
}

// Back faces are culled: a closed mesh shows from outside and vanishes from inside.
TEST_F(SceneRendererTest, ClosedMeshesShowFromOutsideOnly) {
    struct Case {
        const char* name;
        std::shared_ptr<const Mesh> mesh;
        glm::vec3 euler;
        glm::vec3 camera;
        Rgb expected;
    };
    // The meshes stand at z 5, so a camera at z 5 is inside them and sees back faces, which leaves
    // the black background. The coins are thin cylinders: a pitch of 90 turns a flat end to the
    // camera, and a further yaw of 90 turns the rim to it, so both the caps and the side are
    // checked.
    const Case cases[] = {
        {"box outside", Mesh::Box(glm::vec3(2.0f)), {}, {0, 0, 0}, WHITE},
        {"box inside", Mesh::Box(glm::vec3(2.0f)), {}, {0, 0, 5}, BLACK},
        {"cylinder outside", Mesh::Cylinder(1.0f, 2.0f), {}, {0, 0, 0}, WHITE},
        {"cylinder inside", Mesh::Cylinder(1.0f, 2.0f), {}, {0, 0, 5}, BLACK},
        {"coin face on", Mesh::Cylinder(1.0f, 0.1f), {90, 0, 0}, {0, 0, 0}, WHITE},
        {"coin edge on", Mesh::Cylinder(1.0f, 0.1f), {90, 90, 0}, {0, 0, 0}, WHITE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestWorld world;
        const Camera& camera = AddCamera(c.camera);
        AddMesh(c.mesh, {0, 0, 5}).transform().SetEulerAngles(c.euler);
        Render(camera);
        EXPECT_EQ(errors, 0);
        EXPECT_PRED2(Near, Centre(), c.expected) << Centre();
    }
}

// The screen mirrors the world's axes; a picture on a wall or a coin must still read as drawn.
TEST_F(SceneRendererTest, ATextureOnAMeshReadsTheRightWayRound) {
    struct Case {
        const char* name;
        std::shared_ptr<const Mesh> mesh;
        glm::vec3 euler;
    };
    // The pitch of -90 turns the cylinder's top end towards the camera; +90 would show the other
    // end.
    const Case cases[] = {
        {"box", Mesh::Box({1.0f, 1.0f, 0.2f}), {}},
        {"coin, top face on", Mesh::Cylinder(0.5f, 0.2f), {-90, 0, 0}},
    };
    // Rows top first: red, green / blue, white.
    std::vector<std::uint8_t> quarters = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    auto material = std::make_shared<Material>();
    material->SetTexture("_MainTex", Texture::FromPixels("quarters", 2, 2, quarters));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestWorld world;
        const Camera& camera = AddCamera();
        MeshRenderer& r = AddMesh(c.mesh, {0, 0, 3});
        r.material = material;
        r.transform().SetEulerAngles(c.euler);
        Render(camera);
        // The shapes are 1 across and the texture is 2x2, so 0.25 to either side of the middle is
        // the centre of a quarter. On the coin that point is about 0.35 from the axis, inside the
        // radius of 0.5. The front faces are at z 2.9; sampling at 2.85, just in front, hardly
        // moves the pixel.
        const struct {
            glm::vec3 at;
            Rgb expected;
        } quadrants[] = {{{-0.25f, 0.25f, 2.85f}, RED},
                         {{0.25f, 0.25f, 2.85f}, GREEN},
                         {{-0.25f, -0.25f, 2.85f}, BLUE},
                         {{0.25f, -0.25f, 2.85f}, WHITE}};
        for (const auto& q : quadrants) {
            EXPECT_PRED2(Near, At(camera, q.at), q.expected) << At(camera, q.at);
        }
    }
}

TEST_F(SceneRendererTest, FogTurnsFarGeometryIntoTheFogColour) {
    // The fog's 0.2, 0.4 and 0.6 times 255, as the picture stores them.
    const Rgb fogColor{51, 102, 153};
    for (float z : {3.0f, 60.0f}) {
        SCOPED_TRACE(z);
        TestWorld world;
        auto& lighting = CreateObject("level").AddComponent<SceneLighting>();
        // Full ambient light keeps the wall at its own white, so a change of colour can come from
        // the fog alone.
        lighting.ambient = glm::vec3(1.0f);
        lighting.fogColor = {0.2f, 0.4f, 0.6f};
        lighting.fogStart = 5.0f;
        lighting.fogEnd = 20.0f;
        const Camera& camera = AddCamera();
        // The box is 1 deep, so its front face is half a unit nearer than z: at 2.5 it lies before
        // the fog's start at 5 and stays white, at 59.5 it lies past the end at 20 and is all fog.
        AddMesh(Mesh::Box({40.0f, 40.0f, 1.0f}), {0, 0, z});
        Render(camera);
        EXPECT_PRED2(Near, Centre(), z > 20.0f ? fogColor : WHITE) << Centre();
        EXPECT_PRED2(Near, At(2, 2), z > 20.0f ? fogColor : WHITE) << "the clear colour is the fog";
    }
}

// Past the fog's end the level is not drawn at all, and what it hides is all fog as well.
TEST_F(SceneRendererTest, TheLevelPastTheFogsEndIsLeftOutWithTheSamePicture) {
    // How much of the level should still be drawn, measured against the number of chunks the same
    // scene shows without fog.
    enum class Drawn { All, Some, None };
    struct Case {
        const char* name;
        float wallZ; // the nearer of two walls; the other is 6 further
        Drawn drawn;
    };
    const Case cases[] = {{"inside the fog", 12.0f, Drawn::All},
                          {"across its end", 17.0f, Drawn::Some},
                          {"past its end", 25.0f, Drawn::None}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int unfogged = 0;
        // The run without fog has to come first: it stores the chunk count that the fogged run is
        // compared with, then skips the checks below.
        for (const bool fog : {false, true}) {
            TestWorld world;
            scene = std::make_unique<gl::SceneRenderer>(*textures); // a batch of its own
            auto& lighting = CreateObject("level").AddComponent<SceneLighting>();
            lighting.ambient = glm::vec3(1.0f);
            lighting.fogColor = {0.2f, 0.4f, 0.6f};
            lighting.fogStart = 5.0f;
            // An end at a million units is far beyond both walls, so this run leaves nothing out
            // on account of the fog.
            lighting.fogEnd = fog ? 20.0f : 1e6f;
            const Camera& camera = AddCamera();
            // The extra half unit puts the front faces at wallZ and wallZ + 6. With the fog ending
            // at 20 the three cases give 12 and 18, both inside; 17 and 23, one on each side; 25
            // and 31, both past it.
            AddMesh(Mesh::Box({2.0f, 2.0f, 1.0f}), {-3, 0, c.wallZ + 0.5f});
            AddMesh(Mesh::Box({2.0f, 2.0f, 1.0f}), {3, 0, c.wallZ + 6.5f});
            Render(camera);
            EXPECT_EQ(errors, 0);
            const int chunks = scene->stats().visibleChunks;
            if (!fog) {
                unfogged = chunks;
                EXPECT_GT(unfogged, 0);
                continue;
            }
            const Rgb fogColor{51, 102, 153};
            const Rgb nearWall = At(camera, {-3, 0, c.wallZ});
            switch (c.drawn) {
            case Drawn::All:
                EXPECT_EQ(chunks, unfogged);
                // At 12 the wall is already within the fog's span, so it need not be white; it
                // just must not have turned into the fog colour.
                EXPECT_FALSE(Near(nearWall, fogColor)) << nearWall;
                break;
            case Drawn::Some:
                EXPECT_GT(chunks, 0);
                EXPECT_LT(chunks, unfogged);
                break;
            case Drawn::None:
                EXPECT_EQ(chunks, 0);
                // With no chunk drawn, the wall's pixel comes from the clear colour. It has to
                // match the fog, or leaving the wall out would be visible.
                EXPECT_PRED2(Near, nearWall, fogColor) << nearWall;
                EXPECT_PRED2(Near, Centre(), fogColor) << Centre();
                break;
            }
        }
    }
}

TEST_F(SceneRendererTest, AMeshThatMovesLeavesTheStaticBatchAndDrawsWhereItIsNow) {
    TestWorld world;
    const Camera& camera = AddCamera();
    AddMesh(Mesh::Box(glm::vec3(1.0f)), {-3, 0, 8});
    MeshRenderer& door = AddMesh(Mesh::Box(glm::vec3(1.0f)), {0, 0, 5});
    Render(camera);
    EXPECT_PRED2(Near, Centre(), WHITE);
    EXPECT_EQ(scene->stats().batchedMeshes, 2);
    // The first Render has put the door into the batch, so this move has to take it out again. If
    // its old copy stayed behind, the centre would still be white. The new front face is at z 7 -
    // 0.5 = 6.5, where it is looked up below.
    door.transform().SetPosition({0, 2, 7});
    Render(camera);
    EXPECT_PRED2(Near, Centre(), BLACK) << Centre();
    EXPECT_PRED2(Near, At(camera, {0, 2, 6.5f}), WHITE);
    EXPECT_EQ(scene->stats().batchedMeshes, 1);
    EXPECT_EQ(scene->stats().movingMeshes, 1);
}

TEST_F(SceneRendererTest, ScreenEffectsBlendOverThePicture) {
    struct Case {
        const char* shader;
        float alpha;
        glm::vec4 overlay;
    };
    // The overlay runs with an _Alpha of 0 and must show all the same, because its strength is the
    // alpha of its colour. The noise takes its strength from _Alpha, so it is tried with none and
    // with full strength.
    const Case cases[] = {{"Overlay", 0.0f, {1, 0, 0, 0.5f}}, {"Noise", 0.0f, {}}, {"Noise", 1.0f, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.shader) + " " + std::to_string(c.alpha));
        TestWorld world;
        const Camera& camera = AddCamera();
        auto material = std::make_shared<Material>(c.shader);
        material->SetFloat("_Alpha", c.alpha);
        material->SetColor("_OverlayColor", c.overlay);
        CreateObject("effect").AddComponent<FullScreenEffect>().material = material;
        Render(camera);
        EXPECT_EQ(errors, 0);
        // Collects the green values of every third pixel along the middle row, 54 samples. A flat
        // picture gives a single value, static gives many.
        std::set<int> greys;
        for (int x = 0; x < W; x += 3) {
            greys.insert(At(x, H / 2).g);
        }
        if (std::string(c.shader) == "Overlay") {
            // Half of full red over black: 255 * 0.5, rounded to 128.
            EXPECT_PRED2(Near, Centre(), (Rgb{128, 0, 0})) << Centre();
        } else if (c.alpha == 0.0f) {
            EXPECT_PRED2(Near, Centre(), BLACK) << "no strength, no static";
        } else {
            EXPECT_GT(greys.size(), 10u) << "static varies across the picture";
        }
    }
}

// Two half-transparent overlays over black: whichever draws last sets the stronger colour, so the
// picture tells their order. The objects are made blue first; the order of enabling decides.
TEST_F(SceneRendererTest, ScreenEffectsDrawInTheOrderTheyWereEnabled) {
    struct Case {
        const char* steps; // r / b: enable the red / blue overlay's object; R / B: disable it
        Rgb expected;
    };
    // Blue first gives 128 in blue; red over it at one half adds 128 red and halves the blue to
    // 64. The other order gives the mirrored result.
    const Rgb redLast{128, 0, 64}, blueLast{64, 0, 128};
    // In "rbRr" red is switched off and on again, which moves it from first to last. In "brB" blue
    // ends up off, so red lies over plain black and stays at 128.
    const Case cases[] = {
        {"rb", blueLast},     {"br", redLast}, {"rbRr", redLast}, // enabled again: now the newest
        {"rbBb", blueLast},                                       // the same for the other
        {"brB", {128, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.steps);
        TestWorld world;
        const Camera& camera = AddCamera();
        auto overlay = [](const char* name, glm::vec4 color) -> SceneObject& {
            SceneObject& o = CreateObject(name);
            auto material = std::make_shared<Material>("Overlay");
            material->SetColor("_OverlayColor", color);
            o.AddComponent<FullScreenEffect>().material = material;
            // Switched off as soon as it is set up, so that the steps below decide when it is
            // enabled.
            o.SetActive(false);
            return o;
        };
        // Blue is made first on purpose: in the case "rb" drawing by order of creation would put
        // red last and fail.
        SceneObject& blue = overlay("blue", {0, 0, 1, 0.5f});
        SceneObject& red = overlay("red", {1, 0, 0, 0.5f});
        // The letter picks the object and its case the action: lower case switches it on, upper
        // case off.
        for (const char* step = c.steps; *step; ++step) {
            SceneObject& o = std::tolower(*step) == 'r' ? red : blue;
            o.SetActive(std::islower(*step) != 0);
        }
        Render(camera);
        EXPECT_EQ(errors, 0);
        EXPECT_PRED2(Near, Centre(), c.expected) << Centre();
    }
}

// A render component draws only while it is enabled on an active object that is not being
// destroyed, including in the frame the destruction was asked for.
TEST_F(SceneRendererTest, OnlyEnabledLiveRenderComponentsAreDrawn) {
    struct Case {
        const char* name;
        std::function<void(MeshRenderer&)> off;
        std::function<void(MeshRenderer&)> on; // null: gone for good
    };
    const Case cases[] = {
        {"component disabled", [](MeshRenderer& r) { r.SetEnabled(false); },
         [](MeshRenderer& r) { r.SetEnabled(true); }},
        {"object inactive", [](MeshRenderer& r) { r.sceneObject().SetActive(false); },
         [](MeshRenderer& r) { r.sceneObject().SetActive(true); }},
        {"parent inactive", [](MeshRenderer& r) { r.transform().parent()->sceneObject().SetActive(false); },
         [](MeshRenderer& r) { r.transform().parent()->sceneObject().SetActive(true); }},
        {"object destroyed", [](MeshRenderer& r) { Destroy(r.sceneObject()); }, nullptr},
        {"component destroyed", [](MeshRenderer& r) { Destroy(r); }, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestWorld world;
        const Camera& camera = AddCamera();
        SceneObject& parent = CreateObject("parent");
        MeshRenderer& mesh = AddMesh(Mesh::Box(glm::vec3(1.0f)), {0, 0, 5});
        // The mesh hangs under the parent in every case, though just the "parent inactive" one
        // switches the parent, so the cases differ in nothing but how the mesh is turned off.
        mesh.transform().SetParent(&parent.transform());
        Render(camera);
        // Without this a black centre later would prove nothing. This first draw also builds the
        // batch, so turning the mesh off has to take it out of a batch that already holds it.
        ASSERT_PRED2(Near, Centre(), WHITE);
        c.off(mesh);
        Render(camera); // before the frame ends: a destroyed one is still in memory
        EXPECT_PRED2(Near, Centre(), BLACK) << Centre();
        // A drawn mesh counts either as batched or as moving, so the sum shows that it did not
        // just change from one to the other.
        EXPECT_EQ(scene->stats().batchedMeshes + scene->stats().movingMeshes, 0);
        if (c.on) {
            c.on(mesh);
            Render(camera);
            EXPECT_PRED2(Near, Centre(), WHITE) << "drawn again once back";
        } else {
            // The frame carries out the destruction, so the reference to the mesh must not be used
            // from here on.
            world.Frame();
            Render(camera);
            EXPECT_PRED2(Near, Centre(), BLACK);
        }
    }
}

// The batch bakes point lights into its vertices, moving meshes add them up as they draw.
TEST_F(SceneRendererTest, APointLightLightsBatchedAndMovingMeshesAlike) {
    for (bool lightOn : {true, false}) {
        SCOPED_TRACE(lightOn ? "light" : "dark");
        TestWorld world;
        // No ambient light, so whatever brightness is seen comes from the lamp, and without the
        // lamp both meshes are black.
        CreateObject("level").AddComponent<SceneLighting>().ambient = glm::vec3(0.0f);
        SceneObject& lamp = CreateObject("lamp");
        lamp.transform().SetPosition({0, 0, 2});
        auto& light = lamp.AddComponent<PointLight>();
        light.range = 8.0f;
        lamp.SetActive(lightOn);
        const Camera& camera = AddCamera();
        AddMesh(Mesh::Box({1, 1, 0.2f}), {-1, 0, 5});
        // It starts at z 6 and moves to 5 after the first draw, which is what makes it a moving
        // mesh. It then mirrors the still one at x -1: both front faces are about 3.1 from the
        // lamp, well within its range of 8, so they should be equally bright.
        MeshRenderer& moving = AddMesh(Mesh::Box({1, 1, 0.2f}), {1, 0, 6});
        Render(camera);
        moving.transform().SetPosition({1, 0, 5});
        Render(camera);
        ASSERT_EQ(scene->stats().movingMeshes, 1);
        const Rgb still = At(camera, {-1, 0, 4.9f}), moved = At(camera, {1, 0, 4.9f});
        if (lightOn) {
            EXPECT_GT(still.r, 60) << still;
            EXPECT_NEAR(still.r, moved.r, 8) << still << moved;
        } else {
            EXPECT_PRED2(Near, still, BLACK) << still;
            EXPECT_PRED2(Near, moved, BLACK) << moved;
        }
    }
}

TEST_F(SceneRendererTest, AShippedLevelDrawsInAFewCallsWithNoGLErrors) {
    LevelLibrary::Configure(std::filesystem::path(FACECHASE_ASSETS_DIR) / "levels");
    auto data = LevelLibrary::Get("BackDoor");
    ASSERT_TRUE(data) << data.error();
    LevelWorld level(std::make_shared<LevelData>(*data.value()));
    ASSERT_TRUE(level.ok) << level.error;
    // The camera looks out from where the player starts, inside the level, so part of the level
    // lies behind it and can be left out.
    const Camera& camera = AddCamera(data.value()->playerStart + glm::vec3(0, 1.65f, 0), data.value()->playerYaw);
    Render(camera);
    EXPECT_EQ(errors, 0);
    std::set<int> colours;
    // Steps 28 bytes, which is seven pixels, and packs each sampled pixel into one number to count
    // the different colours.
    for (size_t i = 0; i < pixels.size(); i += 4 * 7) {
        colours.insert(pixels[i] << 16 | pixels[i + 1] << 8 | pixels[i + 2]);
    }
    EXPECT_GT(colours.size(), 50u) << "not one flat colour";
    // Together these two limits show that the batch merges meshes: one call for each of 200 meshes
    // would be far over 12.
    EXPECT_GE(scene->stats().batchedMeshes, 200);
    EXPECT_LE(scene->stats().drawCalls, 12);
    EXPECT_GT(scene->stats().pointLights, 10);
    // From inside the level, what lies behind the camera is left out.
    EXPECT_GT(scene->stats().visibleChunks, 0);
    EXPECT_LT(scene->stats().visibleChunks, scene->stats().batchChunks);
}

// The batch where the torch cannot reach is drawn without it: exactly as it looks with no torch at all,
// while what the cone does reach, even at its rim, is lit.
TEST_F(SceneRendererTest, TheTorchLightsWhatItsConeReachesAndNothingElse) {
    struct Case {
        const char* name;
        float wallZ;
        float torchYaw;
        glm::vec3 looked; // the point looked at on the wall, as an offset from its front face's centre
        bool lit;
    };
    // The torch is at the origin and its angle of 50 means 25 to each side. Turned by 40 it covers
    // 15 to 65 degrees, so on a wall face at z 7.5 the light starts about 2.0 from the middle. The
    // middle itself stays dark, while the point at x 4, about 28 degrees out, is lit. Turned by 90
    // the cone starts at 65 degrees, and the wall ends at about 53.
    const Case cases[] = {
        {"ahead", 8.0f, 0.0f, {0, 0, 0}, true},
        {"ahead past its range", 30.0f, 0.0f, {0, 0, 0}, false},
        {"turned away", 8.0f, 90.0f, {0, 0, 0}, false},
        {"only its rim on the wall", 8.0f, 40.0f, {0, 0, 0}, false},
        {"the rim's side of the wall", 8.0f, 40.0f, {4.0f, 0, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rgb seen[2];
        // The same scene is drawn without the torch and then with it, so the check needs no fixed
        // brightness.
        for (const bool torch : {false, true}) {
            TestWorld world;
            SceneObject& lighting = CreateObject("lighting");
            // Dim light on a grey wall leaves room above, so the torch's share is not lost at full
            // white.
            lighting.AddComponent<SceneLighting>().ambient = glm::vec3(0.3f);
            const Camera& camera = AddCamera();
            AddMesh(Mesh::Box(glm::vec3(20.0f, 20.0f, 1.0f)), {0, 0, c.wallZ}, glm::vec4(0.5f, 0.5f, 0.5f, 1.0f));
            if (torch) {
                SceneObject& o = CreateObject("torch");
                o.transform().SetEulerAngles({0.0f, c.torchYaw, 0.0f});
                auto& spot = o.AddComponent<SpotLight>();
                spot.range = 20.0f;
                spot.spotAngle = 50.0f;
            }
            Render(camera);
            EXPECT_EQ(errors, 0);
            seen[torch ? 1 : 0] = At(camera, glm::vec3(0, 0, c.wallZ - 0.5f) + c.looked);
        }
        const Rgb& dark = seen[0];
        const Rgb& withTorch = seen[1];
        if (c.lit) {
            EXPECT_GT(withTorch.r, dark.r + 20) << withTorch << " against " << dark;
        } else {
            // Compared exactly rather than with Near, whose slack would let a faint spill of the
            // torch pass.
            EXPECT_EQ(withTorch.r, dark.r) << withTorch << " against " << dark;
            EXPECT_EQ(withTorch.g, dark.g);
            EXPECT_EQ(withTorch.b, dark.b);
        }
    }
}

} // namespace
