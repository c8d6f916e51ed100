/*
 * Taps the run button on the screen and checks that its state, its light and the player's run cell
 * change together, whether a finger or an empty stamina bar causes the change.
 */
#include <gtest/gtest.h>

#include "game/hud/ToggleButtonInputUI.h"
#include "support/PlayerWorld.h"

using namespace engine;

namespace {

// RUN_MIN and RUN_MAX are offsets from the corner at x = SCREEN.x, y = 0, and half their sum is
// the button's centre.
const glm::vec2 RUN_BUTTON =
    glm::vec2(PlayerWorld::SCREEN.x, 0.0f) + (PlayerTemplate::RUN_MIN + PlayerTemplate::RUN_MAX) * 0.5f;

class RunButton : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(w.error.empty()) << w.error;
        w.Begin();
        button = w.runToggle;
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->onGroup);
    }

    void Tap() {
        w.fingers.Tap(RUN_BUTTON);
        w.world.Frames(2);
    }

    PlayerWorld w;
    ToggleButtonInputUI* button = nullptr;
};

} // namespace

TEST_F(RunButton, EachTapSwitchesTheRunAndItsLightTogether) {
    EXPECT_FALSE(button->isOn);
    EXPECT_FALSE(w.player->runningSO->value);
    EXPECT_FALSE(button->onGroup->activeSelf());
    for (bool on : {true, false, true}) {
        Tap();
        EXPECT_EQ(button->isOn, on);
        EXPECT_EQ(w.player->runningSO->value, on);
        EXPECT_EQ(button->onGroup->activeSelf(), on);
    }
}

TEST_F(RunButton, ARunThatEndsForWantOfStaminaSwitchesTheButtonOff) {
    Tap();
    ASSERT_TRUE(button->isOn);
    w.stick->SetKeyboardDirection({0, 1});
    // The limit of 600 frames turns a run that never starts into a failed assertion, not an
    // endless loop.
    for (int i = 0; i < 600 && w.player->currState != CharacterState::RUNNING; ++i) {
        w.world.Frame();
    }
    ASSERT_EQ(w.player->currState, CharacterState::RUNNING);
    // Almost nothing is left, so the run ends within the next three frames.
    w.player->staminaSO->value = 0.001f;
    w.world.Frames(3);
    EXPECT_EQ(w.player->currState, CharacterState::WALKING);
    EXPECT_FALSE(button->isOn);
    EXPECT_FALSE(w.player->runningSO->value);
    EXPECT_FALSE(button->onGroup->activeSelf());
    Tap();
    EXPECT_TRUE(button->isOn) << "one tap turns it on again";
}
