// The autopilot on a small level: it plays only through the HUD, so these check what its fingers do.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/ui/Joystick.h"
#include "engine/core/Time.h"
#include "game/hud/TutorialControl.h"
#include "game/hud/TutorialTemplate.h"
#include "game/player/Autopilot.h"
#include "game/round/GameUIController.h"
#include "game/round/RoundUITemplate.h"
#include "game/state/GameData.h"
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

// A round that opens on the tutorial: whatever it was asked to do, the autopilot keeps its hands
// off the controls, reads each page for a moment, taps Next and OK on the screen, then plays on.
TEST(Autopilot, EveryModeReadsAndTapsThroughTheTutorialBeforePlaying) {
    for (const Autopilot::Mode mode :
         {Autopilot::Mode::Idle, Autopilot::Mode::Wander, Autopilot::Mode::Flee, Autopilot::Mode::GoTo}) {
        SCOPED_TRACE(static_cast<int>(mode));
        BotWorld w;
        ASSERT_TRUE(w.error.empty()) << w.error;
        TutorialControl& tutorial = TutorialTemplate::Spawn(*RoundUITemplate::Spawn().GetComponent<GameUIController>());
        auto& pilot = w.player->sceneObject().AddComponent<Autopilot>();
        pilot.mode = mode;
        pilot.goal = {0, 0, -3};
        pilot.joystick = w.player->joystick;
        const glm::vec3 start = w.player->transform().position();

        w.Frames(30); // the round opens on the tutorial; half a second in it is still on the first page
        EXPECT_TRUE(tutorial.isOpen());
        EXPECT_TRUE(tutorial.tut1a->activeSelf());
        EXPECT_FALSE(w.player->joystick->isDriven()) << "no thumb on the stick under the tutorial";
        int frames = 30;
        while (tutorial.isOpen() && frames < 60 * 5) {
            w.Frames(1);
            ++frames;
        }
        EXPECT_FALSE(tutorial.isOpen());
        EXPECT_FALSE(GameData::IsFirstTimeEnter());
        EXPECT_EQ(Time::timeScale(), 1.0f);
        // Two pages read for TUTORIAL_READ_SECONDS each, and a tap takes a couple of frames.
        EXPECT_NEAR(frames / 60.0f, 2.0f * Autopilot::TUTORIAL_READ_SECONDS, 0.1f);
        EXPECT_LT(glm::distance(w.player->transform().position(), start), 0.05f) << "nothing moved while frozen";
        if (mode == Autopilot::Mode::GoTo) {
            for (int frame = 0; frame < 60 * 10 && !pilot.arrived(); ++frame) {
                w.Frames(1);
            }
            EXPECT_TRUE(pilot.arrived()) << "it plays on once the tutorial is closed";
        }
    }
}
