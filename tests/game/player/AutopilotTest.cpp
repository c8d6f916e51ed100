// The autopilot on a small level: it plays only through the HUD, so these check what its fingers do.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/ui/Joystick.h"
#include "game/player/Autopilot.h"
#include "support/BotWorld.h"

using namespace engine;

TEST(Autopilot, ItsThumbLandsOnTheStickAndWalksThePlayerWhicheverWayTheGoalLies) {
    // The player starts at (0, 0, -8) facing +z. Straight ahead is the case that needs the full
    // forward push from the first frame.
    const struct {
        const char* where;
        glm::vec3 goal;
    } cases[] = {
        {"straight ahead", {0, 0, -3}},
        {"to the right", {6, 0, -8}},
        {"behind", {0, 0, -13}},
        {"ahead and left", {-5, 0, -4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        BotWorld w;
        ASSERT_TRUE(w.error.empty()) << w.error;
        auto& pilot = w.player->sceneObject().AddComponent<Autopilot>();
        pilot.mode = Autopilot::Mode::GoTo;
        pilot.goal = c.goal;
        pilot.joystick = w.player->joystick;
        w.Frames(3);
        EXPECT_TRUE(w.player->joystick->isDriven()) << "the thumb's touch began on the stick";
        for (int frame = 0; frame < 60 * 10 && !pilot.arrived(); ++frame) {
            w.Frames(1);
        }
        EXPECT_TRUE(pilot.arrived());
        const glm::vec3 at = w.player->transform().position();
        EXPECT_LT(glm::length(glm::vec2(at.x - c.goal.x, at.z - c.goal.z)), 1.1f);
    }
}
