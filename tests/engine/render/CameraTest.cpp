/*
 * Checks how a camera maps world points to pixels and how the main camera is picked. The first
 * test poses one camera and compares projected points with positions worked out by hand. The
 * second changes depth, tag and active state step by step, so each expectation depends on the
 * state left by the lines before it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <glm/trigonometric.hpp>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "support/TestWorld.h"

using namespace engine;

TEST(Camera, WorldToScreenPointFollowsTheCameraPose) {
    TestWorld world;
    Camera& cam = CreateObject("eye").AddComponent<Camera>();
    cam.transform().SetPosition({1, 2, 3});
    cam.transform().SetEulerAngles({0, 90, 0}); // looking along +x; right is -z
    const glm::vec2 screen{1280, 720};
    // Half the height of the view 10 units ahead, from the vertical field of view. A point this
    // far above the axis lands on the top row.
    const float edge = 10.0f * std::tan(glm::radians(cam.fieldOfView / 2));
    struct Case {
        const char* what;
        glm::vec3 world;
        glm::vec3 expected;
    };
    // The camera stands at x = 1, so x = 11 is 10 units ahead, and that distance comes back as z.
    const Case cases[] = {
        {"ahead", {11, 2, 3}, {640, 360, 10}},
        {"top edge", {11, 2 + edge, 3}, {640, 720, 10}},
        {"right edge", {11, 2, 3 - edge * 1280.0f / 720.0f}, {1280, 360, 10}},
        {"off to the left below", {6, 1, 3.5f}, {0, 0, 5}},
    };
    for (const Case& c : cases) {
        const glm::vec3 p = cam.WorldToScreenPoint(c.world, screen);
        // An expected x of 0 marks a case where only the side of the centre (640, 360) is checked.
        if (c.expected.x > 0.0f) {
            EXPECT_NEAR(p.x, c.expected.x, 0.05f) << c.what;
            EXPECT_NEAR(p.y, c.expected.y, 0.05f) << c.what;
        } else {
            EXPECT_LT(p.x, 640.0f) << c.what;
            EXPECT_LT(p.y, 360.0f) << c.what;
        }
        EXPECT_NEAR(p.z, c.expected.z, 1e-4f) << c.what;
    }
    EXPECT_NEAR(cam.WorldToScreenPoint({-4, 2, 3}).z, -5.0f, 1e-4f) << "behind";
}

TEST(Camera, MainIsTheDeepestLiveCameraThenTheTaggedOne) {
    TestWorld world;
    EXPECT_EQ(Camera::main(), nullptr);
    Camera& first = CreateObject("first").AddComponent<Camera>();
    Camera& tagged = CreateObject("tagged").AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), &first);
    tagged.sceneObject().tag = "MainCamera";
    EXPECT_EQ(Camera::main(), &tagged);
    first.depth = 1.0f;
    EXPECT_EQ(Camera::main(), &first) << "depth before the tag";
    first.sceneObject().SetActive(false);
    EXPECT_EQ(Camera::main(), &tagged);
    tagged.SetEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);

    // One destroyed this frame is still listed until the frame ends; it is no view already.
    tagged.SetEnabled(true);
    first.sceneObject().SetActive(true);
    Destroy(first.sceneObject());
    // The destroyed camera has depth 1 and would win if it still counted.
    EXPECT_EQ(Camera::main(), &tagged);
}
