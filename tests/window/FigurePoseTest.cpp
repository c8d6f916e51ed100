/*
 * Checks which motion a state name selects and how the part matrices pose the figure over time.
 * The pose test does not compare matrices; it measures what they do to points. The highest corner
 * of the parts gives the standing or fallen height, and the lower end of each leg gives the
 * stride.
 */
#include "engine/render/gl/FigurePose.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <glm/vec4.hpp>

using engine::gl::FigurePose;

namespace {

// The highest corner of any part: unit boxes, and the panel's unit quad (y 0..1 at z 0).
float Highest(const std::array<glm::mat4, FigurePose::PartCount>& parts) {
    const glm::vec4 box[] = {{-0.5f, -0.5f, -0.5f, 1}, {0.5f, -0.5f, -0.5f, 1}, {-0.5f, 0.5f, -0.5f, 1},
                             {0.5f, 0.5f, -0.5f, 1},   {-0.5f, -0.5f, 0.5f, 1}, {0.5f, -0.5f, 0.5f, 1},
                             {-0.5f, 0.5f, 0.5f, 1},   {0.5f, 0.5f, 0.5f, 1}};
    const glm::vec4 quad[] = {{-0.5f, 0, 0, 1}, {0.5f, 0, 0, 1}, {-0.5f, 1, 0, 1}, {0.5f, 1, 0, 1}};
    float top = -1e9f;
    for (int i = 0; i < FigurePose::PartCount; ++i) {
        for (int k = 0; k < 8; ++k) {
            // The panel has four corners, so k % 4 visits each of them twice while a box uses all
            // eight.
            const glm::vec4 local = i == FigurePose::FrontPanel ? quad[k % 4] : box[k];
            top = std::max(top, (parts[static_cast<size_t>(i)] * local).y);
        }
    }
    return top;
}

// The game names the states; only those names pick a motion, and an empty name picks none.
TEST(FigurePoseTest, TheFiguresOwnStateNamesPickTheMotion) {
    const engine::CharacterFigure::MotionStates states{"Stride", "Sprint", "Fall"};
    const struct {
        const char* state;
        FigurePose::Motion motion;
    } cases[] = {{"Stride", FigurePose::Motion::Walk}, {"Sprint", FigurePose::Motion::Run},
                 {"Fall", FigurePose::Motion::Die},    {"walk", FigurePose::Motion::Idle},
                 {"dance", FigurePose::Motion::Idle},  {"", FigurePose::Motion::Idle}};
    for (const auto& c : cases) {
        EXPECT_EQ(FigurePose::MotionOf(c.state, states), c.motion) << c.state;
    }
    // The walking state itself is named with an empty string here; an empty state must still give
    // Idle instead of matching it.
    EXPECT_EQ(FigurePose::MotionOf("", {"", "Sprint", "Fall"}), FigurePose::Motion::Idle);
}

TEST(FigurePoseTest, StandsItsHeightSwingsItsLegsAndLiesFlatOnceDead) {
    const float h = 1.8f;
    EXPECT_NEAR(Highest(FigurePose::Build(FigurePose::Motion::Idle, 0.0f, h)), h, 0.1f);

    // A quarter step in: one foot forward, the other back, further when running.
    for (auto [motion, time] : {std::pair{FigurePose::Motion::Walk, 0.156f}, {FigurePose::Motion::Run, 0.096f}}) {
        const auto parts = FigurePose::Build(motion, time, h);
        // The point (0, -0.5, 0) is the middle of the leg box's bottom face, so its z tells how
        // far the foot has swung.
        const float left = (parts[FigurePose::LeftLeg] * glm::vec4(0, -0.5f, 0, 1)).z;
        const float right = (parts[FigurePose::RightLeg] * glm::vec4(0, -0.5f, 0, 1)).z;
        EXPECT_NEAR(left, -right, 0.02f);
        EXPECT_GT(std::abs(left), motion == FigurePose::Motion::Run ? 0.3f : 0.15f);
    }

    // Partway down: for a height of 1.8 the top must lie between 0.72 and 1.62.
    const float falling = Highest(FigurePose::Build(FigurePose::Motion::Die, 0.25f, h));
    EXPECT_LT(falling, h * 0.9f);
    EXPECT_GT(falling, h * 0.4f);
    for (float time : {0.5f, 3.0f}) {
        // Below 0.54 at both times, so the figure is down by 0.5 and has not risen again at 3.0.
        EXPECT_LT(Highest(FigurePose::Build(FigurePose::Motion::Die, time, h)), h * 0.3f) << time;
    }
}

} // namespace
