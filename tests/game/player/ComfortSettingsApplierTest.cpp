/*
 * Checks that stored comfort settings reach the player, the in-round slider and the first-person
 * camera when a round begins, and that a later change reaches them too. The first test saves into
 * the world's store before Begin and then measures a walk. The second goes through
 * ComfortSettings::Change in a running round.
 */
#include <gtest/gtest.h>

#include "game/player/RunCamera.h"
#include "game/state/ComfortSettings.h"
#include "support/PlayerWorld.h"

namespace {

engine::Camera& FpsCamera(PlayerWorld& w) {
    return *w.player->runCamera->cam;
}

} // namespace

TEST(ComfortSettingsApplier, TheRoundStartsWithTheStoredSettings) {
    struct Case {
        const char* what;
        ComfortSettings stored;
        bool store;
    };
    // The first two stored numbers are look sensitivity and field of view, so the second row
    // expects 70 on the slider, a walking view of 85 and a running view of 97.
    const Case cases[] = {
        {"nothing stored: the player's own values", {}, false},
        {"wide view, no bob, quick look", {70.0f, 85.0f, false, 0.5f}, true},
        {"narrowest view, slowest look", {5.0f, 60.0f, true, 0.0f}, true},
    };
    for (const Case& c : cases) {
        PlayerWorld w;
        ASSERT_TRUE(w.error.empty()) << w.error;
        // Saving has to come before Begin, which is when the settings are read. With nothing
        // saved, a default ComfortSettings gives the expected values.
        if (c.store) {
            c.stored.Save(w.store);
        }
        w.Begin();
        RunCamera& run = *w.player->runCamera;
        EXPECT_EQ(w.player->rotate_drag_sensity, c.stored.lookSensitivity) << c.what;
        EXPECT_EQ(w.slider->value(), c.stored.lookSensitivity) << c.what << ": the in-round slider shows it";
        EXPECT_EQ(run.walkingFOV, c.stored.fieldOfView) << c.what;
        EXPECT_EQ(run.runningFOV, c.stored.fieldOfView + 12.0f) << c.what << ": the run's zoom on top";
        EXPECT_EQ(FpsCamera(w).fieldOfView, c.stored.fieldOfView) << c.what;
        // A walk: the bob shows in the camera's height unless it is off.
        w.fingers.Press(PlayerWorld::STICK_CENTRE + glm::vec2(0, 60));
        // The extremes start out of range so that the first frame replaces both.
        float lowest = 1e9f, highest = -1e9f;
        for (int i = 0; i < 90; ++i) {
            w.world.Frame();
            const float y = run.transform().localPosition().y;
            lowest = std::min(lowest, y);
            highest = std::max(highest, y);
        }
        if (c.stored.headBob) {
            EXPECT_GT(highest - lowest, 0.02f) << c.what;
        } else {
            EXPECT_EQ(highest, lowest) << c.what << ": no bob at all";
        }
    }
}

TEST(ComfortSettingsApplier, AChangeMidRoundTakesEffectAtOnce) {
    PlayerWorld w;
    ASSERT_TRUE(w.error.empty()) << w.error;
    w.Begin();
    ComfortSettings s = ComfortSettings::Current();
    s.fieldOfView = 80.0f;
    s.lookSensitivity = 50.0f;
    s.headBob = false;
    ComfortSettings::Change(s);
    // No frame has run since Change, so the camera must have been set inside that call.
    EXPECT_EQ(FpsCamera(w).fieldOfView, 80.0f) << "no easing towards the new view";
    s.fieldOfView = 65.0f;
    ComfortSettings::Change(s);
    EXPECT_EQ(FpsCamera(w).fieldOfView, 65.0f) << "and back narrower";
    w.world.Frame();
    EXPECT_EQ(w.player->rotate_drag_sensity, 50.0f) << "the slider it reads back each frame shows it too";
    EXPECT_EQ(w.player->runCamera->targetHowBig, 0.0f) << "the bob stops at its next zero";
}
