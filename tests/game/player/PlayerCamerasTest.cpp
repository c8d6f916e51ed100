/*
 * Tests the three player cameras by stepping a small world and comparing transforms with positions
 * worked out by hand. The first-person tests watch the field of view and the bob frame by frame,
 * while the third-person ones mostly let the camera settle for some seconds and then check where
 * it stands, with and without walls. The top-down test moves and turns its target and expects the
 * view to stay level with the world.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/epsilon.hpp>

#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "game/player/RunCamera.h"
#include "game/player/TPSCamera.h"
#include "game/player/TopDownCamera.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

// Compares each component on its own, so eps bounds x, y and z separately and not the distance
// between the points.
void ExpectNear(glm::vec3 a, glm::vec3 b, float eps, const char* what = "") {
    EXPECT_TRUE(glm::all(glm::epsilonEqual(a, b, eps)))
        << what << ": " << a.x << "," << a.y << "," << a.z << " vs " << b.x << "," << b.y << "," << b.z;
}

// The first-person camera under a player body, 1.6 m up.
class RunCameraTest : public ::testing::Test {
protected:
    // The eye hangs under a parent and has uneven x and z offsets, so a bob that disturbed either
    // of them would show. The running state is read through a callback to the fixture's flag,
    // which lets a test switch gait between frames.
    RunCameraTest() {
        SceneObject& o = CreateObject("eye", &CreateObject("player").transform());
        o.transform().SetLocalPosition({0.2f, 1.6f, -0.1f});
        cam = &o.AddComponent<Camera>();
        run = &o.AddComponent<RunCamera>();
        run->isRunning = [this] { return running; };
        run->walkingFOV = 60;
        run->runningFOV = 70;
        run->changeSpeed = 22; // steps that do not land on the ends
    }
    // Subtracts the 1.6 rest height set in the constructor, so zero means the eye is at rest
    // height.
    float Bob() const { return run->transform().localPosition().y - 1.6f; }

    TestWorld world;
    Camera* cam = nullptr;
    RunCamera* run = nullptr;
    bool running = false;
};

} // namespace

TEST_F(RunCameraTest, FieldOfViewEasesAtChangeSpeedAndStopsAtEachEnd) {
    struct Leg {
        bool running;
        float to;
    };
    // The second leg starts where the first ended, at 70, so the same camera is tested easing both
    // up and down.
    for (const Leg leg : {Leg{true, 70.0f}, Leg{false, 60.0f}}) {
        running = leg.running;
        float before = cam->fieldOfView;
        int frames = 0;
        // The loop waits for exact equality, which works only if the last step is cut to land on
        // the end. The limit of 100 frames keeps a camera that never lands from hanging the test.
        while (cam->fieldOfView != leg.to && frames < 100) {
            world.Frame();
            const float step = std::abs(cam->fieldOfView - before);
            EXPECT_LE(step, 22 * TestWorld::FRAME + 1e-4f);
            before = cam->fieldOfView;
            ++frames;
        }
        // One frame moves 22/60, about 0.367 degrees. After 27 frames 9.9 degrees are covered, and
        // the 28th takes the last 0.1.
        EXPECT_EQ(frames, 28) << "10 degrees at 22 a second";
        world.Frames(5);
        EXPECT_EQ(cam->fieldOfView, leg.to) << "no overshoot";
    }
}

TEST_F(RunCameraTest, BobTakesANewSizeOnlyWhereItCrossesZero) {
    run->walkingShakeSpeed = 6;
    run->walkingShakeBienDo = 0.1f;
    world.Frame();
    // Waits until the eye is at least 0.05 off its rest height, so the new size is requested well
    // away from a zero crossing.
    while (std::abs(Bob()) < 0.05f) {
        world.Frame();
    }
    run->targetHowBig = 0.3f; // asked for mid-swing
    float before = Bob();
    bool grown = false;
    float widest = 0.0f;
    for (int i = 0; i < 180; ++i) {
        const float sizeBefore = run->howBig;
        world.Frame();
        if (run->howBig != sizeBefore) {
            EXPECT_TRUE(run->condition);
            EXPECT_LT(std::abs(Bob()), 0.005f) << "taken up at a zero crossing";
            grown = true;
        }
        // A swing of size 0.3 at rate 6 moves at most 0.3 * 6 / 60 = 0.03 in a frame, and the
        // limit doubles that. Growing from 0.1 to 0.3 at a height of 0.05 would leap by about 0.1
        // and fail.
        EXPECT_LT(std::abs(Bob() - before), 0.3f * 6 * TestWorld::FRAME * 2) << "frame " << i << ": a jump";
        before = Bob();
        widest = std::max(widest, std::abs(Bob()));
        EXPECT_FLOAT_EQ(run->transform().localPosition().x, 0.2f);
        EXPECT_FLOAT_EQ(run->transform().localPosition().z, -0.1f);
    }
    EXPECT_TRUE(grown);
    EXPECT_EQ(run->howBig, 0.3f);
    EXPECT_GT(widest, 0.25f) << "swings wider once taken up";
}

TEST(TPSCamera, SettlesBehindAndAboveThePlayerAndFollowsItsTurn) {
    TestWorld world;
    SceneObject& player = CreateObject("player");
    player.transform().SetPosition({5, 0, 5});
    player.transform().SetEulerAngles({0, 90, 0}); // facing +x
    auto& tps = CreateObject("tps").AddComponent<TPSCamera>();
    tps.player = &player;

    world.Frame();
    // The goal is 10 behind and 5 above the player: facing +x from (5, 0, 5), that is (-5, 5, 5).
    // The camera starts at the origin, so one frame at speed 1 covers a sixtieth of the way.
    ExpectNear(tps.transform().position(), glm::vec3(-5, 5, 5) / 60.0f, 1e-4f, "one frame covers dt × speed");
    world.Step(15.0f);
    ExpectNear(tps.transform().position(), {-5, 5, 5}, 0.01f, "behind and above");
    // The look point is 1 above the player, at (5, 1, 5). Seen from (-5, 5, 5) it lies along (10,
    // -4, 0).
    ExpectNear(tps.transform().forward(), glm::normalize(glm::vec3(10, -4, 0)), 0.01f, "aimed at the look point");

    player.transform().SetEulerAngles({0, 180, 0}); // now facing -z
    world.Step(15.0f);
    ExpectNear(tps.transform().position(), {5, 5, 15}, 0.01f, "swung round behind");
    ExpectNear(tps.transform().forward(), glm::normalize(glm::vec3(0, -4, -10)), 0.01f, "turned with it");
}

TEST(TPSCamera, ComesInFrontOfTheNearestSolidBetweenItAndThePlayer) {
    // The player at the origin facing +z; the camera's goal is (0, 2.5, -4), its look point (0, 1, 0).
    struct Box {
        glm::vec3 center;
        glm::vec3 size;
        bool isStatic;
        bool isTrigger;
    };
    // Walls centred at z = -2.5 and 1 thick have their near face at z = -2. The clipped wall
    // begins at x = 0.15, so a ray down the middle would miss it and only a test with some width
    // finds it. The two-wall rows differ only in creation order, which must not decide which wall
    // counts.
    const struct {
        const char* what;
        std::vector<Box> boxes;
        bool pulledIn;
    } cases[] = {
        {"open ground", {}, false},
        {"a wall behind", {{{0, 3, -2.5f}, {10, 6, 1}, true, false}}, true},
        {"a wall whose edge only the camera's side clips", {{{2.65f, 3, -2.5f}, {5, 6, 1}, true, false}}, true},
        {"a wall beside the way", {{{3, 3, -2}, {1, 6, 10}, true, false}}, false},
        {"a moving body in the way", {{{0, 2, -2.5f}, {10, 4, 1}, false, false}}, false},
        {"a trigger in the way", {{{0, 2, -2.5f}, {10, 4, 1}, true, true}}, false},
        {"the nearer of two walls, made last",
         {{{0, 3, -3.5f}, {10, 6, 1}, true, false}, {{0, 3, -2.5f}, {10, 6, 1}, true, false}},
         true},
        {"the nearer of two walls, made first",
         {{{0, 3, -2.5f}, {10, 6, 1}, true, false}, {{0, 3, -3.5f}, {10, 6, 1}, true, false}},
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TestWorld world;
        PhysicsWorld physics;
        world.engine.AddSystem(physics);
        for (const Box& b : c.boxes) {
            SceneObject& o = CreateObject("box");
            o.transform().SetPosition(b.center);
            auto& box = o.AddComponent<BoxCollider>();
            box.size = b.size;
            box.isStatic = b.isStatic;
            box.isTrigger = b.isTrigger;
        }
        SceneObject& player = CreateObject("player");
        auto& tps = CreateObject("tps").AddComponent<TPSCamera>();
        tps.player = &player;
        tps.distance = 4;
        tps.height = 2.5f;
        tps.cameraSpeed = 4;
        // Five seconds at speed 4 leave no visible remainder of the easing, so the checks below
        // see the settled position.
        world.Step(5.0f);

        const glm::vec3 look(0, 1, 0);
        const glm::vec3 at = tps.transform().position();
        const glm::vec3 goal(0, 2.5f, -4);
        // Being pulled in may shorten the distance but must not change the angle, so this holds
        // for the open cases and the blocked ones alike.
        ExpectNear(glm::normalize(at - look), glm::normalize(goal - look), 1e-3f, "on the line from the look point");
        if (!c.pulledIn) {
            ExpectNear(at, goal, 1e-3f, "all the way out");
            continue;
        }
        EXPECT_GT(at.z, -2.0f + 0.2f) << "short of the wall's face at z = -2";
        EXPECT_LT(at.z, -1.0f) << "no nearer than it has to be";
        // The position bounds alone would not prove a clear view, so a ray from the camera to the
        // look point confirms that no static collider lies between.
        for (const RaycastHit& hit : physics.RaycastAll(at, look - at, glm::distance(at, look), 0xFFFFFFFFu, false)) {
            EXPECT_FALSE(hit.collider->isStatic) << "a wall between the camera and the player";
        }
    }
}

// The wall test serves the picture: a third-person camera that is not the view (another camera
// wins on depth, or its own is off) follows freely, and the frame it becomes the view it is in
// front of the wall already.
TEST(TPSCamera, KeepsOutOfWallsFromTheFrameItIsTheView) {
    const struct {
        const char* what;
        bool firstPersonLive;
        bool ownCameraOn;
    } hidden[] = {
        {"the first-person camera wins on depth", true, true},
        {"its own camera is off", false, false},
    };
    for (const auto& c : hidden) {
        SCOPED_TRACE(c.what);
        TestWorld world;
        PhysicsWorld physics;
        world.engine.AddSystem(physics);
        SceneObject& wall = CreateObject("wall");
        wall.transform().SetPosition({0, 3, -2.5f});
        auto& box = wall.AddComponent<BoxCollider>();
        box.size = {10, 6, 1};
        box.isStatic = true;
        SceneObject& player = CreateObject("player");
        auto& eye = CreateObject("eye", &player.transform()).AddComponent<Camera>();
        // The camera with the higher depth is the view, so while the eye is enabled its 2 beats
        // the third-person camera's 1.
        eye.depth = 2;
        eye.SetEnabled(c.firstPersonLive);
        SceneObject& tpsObject = CreateObject("tps");
        auto& own = tpsObject.AddComponent<Camera>();
        own.depth = 1;
        own.SetEnabled(c.ownCameraOn);
        auto& tps = tpsObject.AddComponent<TPSCamera>();
        tps.player = &player;
        tps.distance = 4;
        tps.height = 2.5f;
        tps.cameraSpeed = 4;
        world.Step(5.0f);
        // The wall fills z from -3 to -2, so reaching z = -4 shows that it was ignored while the
        // camera was hidden.
        ExpectNear(tps.transform().position(), {0, 2.5f, -4}, 1e-3f, "follows through the wall while hidden");

        eye.SetEnabled(false);
        own.SetEnabled(true);
        // Just one frame is allowed. Easing at speed 4 would cover only about a fifteenth of the
        // way and leave the camera behind the wall, so the correction has to be immediate.
        world.Frame();
        EXPECT_GT(tps.transform().position().z, -2.0f + 0.2f) << "short of the wall's face on its first frame";
    }
}

TEST(TPSCamera, StaysPutWithoutAPlayer) {
    TestWorld world;
    auto& tps = CreateObject("tps").AddComponent<TPSCamera>();
    tps.transform().SetPosition({1, 2, 3});
    world.Frames(3);
    SceneObject& player = CreateObject("player");
    tps.player = &player;
    world.Frame();
    Destroy(player);
    world.Frame();
    // Taken after the frame that follows Destroy, so any later movement could only come from a
    // camera still following a player that is gone.
    const glm::vec3 left = tps.transform().position();
    world.Frames(3);
    EXPECT_EQ(tps.transform().position(), left);
    EXPECT_FALSE(tps.player);
}

TEST(TopDownCamera, LooksStraightDownWhateverTheTargetDoes) {
    TestWorld world;
    SceneObject& target = CreateObject("player");
    auto& top = CreateObject("top").AddComponent<TopDownCamera>();
    top.target = &target;
    top.offset = {0, 12, -1};
    for (int i = 0; i < 8; ++i) {
        target.transform().SetPosition({static_cast<float>(i), 0.5f, -static_cast<float>(i)});
        target.transform().SetEulerAngles({10.0f * i, 47.0f * i, 5.0f * i});
        world.Frame();
        // The offset is added in world axes and does not turn with the target. At i = 3 the target
        // is at (3, 0.5, -3) and the camera at (3, 12.5, -4).
        ExpectNear(top.transform().position(), target.transform().position() + top.offset, 1e-5f, "over the target");
        ExpectNear(top.transform().forward(), {0, -1, 0}, 1e-5f, "down");
        // Looking down leaves the roll free, so the up vector is checked as well; otherwise the
        // picture could spin with the target.
        ExpectNear(top.transform().up(), {0, 0, 1}, 1e-5f, "screen top is world +z");
    }
}
