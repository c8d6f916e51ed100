/*
 * Checks that the HUD's effects show what the round's state says: blood and bars for health and
 * stamina, the boost bar for time left, static and hiss for the nearest chaser, and the colour
 * fade of the death view. Most tests build a PlayerWorld, stop if its error is set, make their
 * choices, call Begin, then write a state value and read back a fill, an alpha or a volume.
 * Updates are either called directly, to read a value before the round changes it, or driven by
 * frames, where time matters. Time scale, comfort settings and volume are reached through static
 * calls, so tests that alter the first two set them back.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/AudioEmitter.h"
#include "engine/render/Material.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"
#include "game/hud/BloodUI.h"
#include "game/hud/DeadPostProcess.h"
#include "game/hud/FastRunBar.h"
#include "game/hud/HPBar.h"
#include "game/hud/HudTemplate.h"
#include "game/hud/NoiseFX.h"
#include "game/hud/RunningToggle.h"
#include "game/hud/StaminaBar.h"
#include "game/services/RemoteConfigData.h"
#include "game/state/ComfortSettings.h"
#include "game/state/SoundData.h"
#include "support/PlayerWorld.h"

using namespace engine;

namespace {

constexpr int SPIDER = 1; // the 60-HP character of the shipped roster

// Any object with the name, active or not.
SceneObject* Named(std::string_view name) {
    // The visit runs over all objects, so `!found` is what keeps the first match when names
    // repeat. The result is null when no object has the name.
    SceneObject* found = nullptr;
    Engine::Current().ForEachObject([&](SceneObject& o) {
        if (o.name == name && !found) {
            found = &o;
        }
    });
    return found;
}

// Searches direct children only, so a deeper object has to be reached one level at a time, as Fill
// does. Gives null when no child matches.
SceneObject* Child(SceneObject& o, std::string_view name) {
    for (Transform* c : o.transform().children()) {
        if (c->sceneObject().name == name) {
            return &c->sceneObject();
        }
    }
    return nullptr;
}

// Expects the hierarchy bar, then "Track", then "Fill" with an Image on it. All three must exist,
// because each result is dereferenced at once.
float Fill(const char* bar) {
    return Child(*Child(*Named(bar), "Track"), "Fill")->GetComponent<Image>()->fillAmount;
}

// The order light, medium, heavy matches the columns of the test table. A sprite that cannot be
// found counts as not shown.
std::vector<bool> BloodShown() {
    std::vector<bool> shown;
    for (const char* name : {"blood_light", "blood_medium", "blood_heavy"}) {
        const SceneObject* sprite = Named(name);
        shown.push_back(sprite && sprite->activeSelf());
    }
    return shown;
}

} // namespace

// Health as a percentage of the character's full health, so the table holds for a 60-HP character too.
TEST(BloodUI, ShowsMoreBloodTheLowerTheHealthFraction) {
    // The rows sit close to the places where the look changes: 100 against 99 for the first
    // sprite, 34 against 33 for the third. The second comes in somewhere between 80 and 67.
    const struct {
        float percent;
        std::vector<bool> shown; // light, medium, heavy
    } cases[] = {
        {100, {false, false, false}}, {99, {true, false, false}}, {80, {true, false, false}},
        {67, {true, true, false}},    {50, {true, true, false}},  {34, {true, true, false}},
        {33, {true, true, true}},     {30, {true, true, true}},   {1, {true, true, true}},
    };
    for (int character : {0, SPIDER}) {
        PlayerWorld w;
        ASSERT_TRUE(w.error.empty()) << w.error;
        // The character is chosen before Begin, and MAX_HP is read only afterwards, so the
        // percentages apply to the chosen character.
        GameData::charId = character;
        w.Begin();
        BloodUI& blood = *FindObject("Blood")->GetComponent<BloodUI>();
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << "character " << character << ", " << c.percent << " %");
            // For the 60-HP character 50 % is 30 HP and must show two sprites. Judged as 30 points
            // out of 100 it would show three.
            w.player->hpSO->value = w.player->MAX_HP * c.percent / 100.0f;
            blood.Update(); // this frame's look, before regeneration moves the health
            EXPECT_EQ(BloodShown(), c.shown);
        }
    }
}

// Full health or more shows no blood; nothing left, or less, shows all three.
TEST(BloodUI, FullHealthOrMoreShowsNoneAndNothingLeftShowsAll) {
    const struct {
        // The fractions outside 0..1 are here because health can go below zero or above its
        // maximum, and the step count must still stay within 0 and 3.
        float p;
        int steps;
    } cases[] = {{1.0f, 0}, {1.5f, 0}, {0.0f, 3}, {-0.2f, 3}};
    for (const auto& c : cases) {
        EXPECT_EQ(BloodUI::Steps(c.p), c.steps) << c.p;
    }
}

TEST(HudBars, AFullCharacterAndAFullRunnerShowFullBarsWhateverTheirMaximum) {
    for (int character : {0, SPIDER}) {
        SCOPED_TRACE(testing::Message() << "character " << character);
        PlayerWorld w;
        ASSERT_TRUE(w.error.empty()) << w.error;
        GameData::charId = character;
        w.Begin();
        // The maxima come from the running player, not from constants. A bar that divided by a
        // fixed 100 would show 0.6 for a healthy 60-HP character.
        const float maxHP = w.player->MAX_HP;
        const float stamina = static_cast<float>(w.player->gameConfig->stamina);
        ASSERT_LT(stamina, 100.0f) << "the NORMAL record's stamina is not 100, which would hide the fault";
        EXPECT_EQ(Fill("HP Bar"), 1.0f);
        EXPECT_EQ(Fill("Stamina Bar"), 1.0f);

        const struct {
            float health, stamina, hpFill, staminaFill;
        } cases[] = {
            {maxHP * 0.5f, stamina * 0.25f, 0.5f, 0.25f},
            {0.0f, 0.0f, 0.0f, 0.0f},
            {-5.0f, -0.5f, 0.0f, 0.0f},             // a fatal strike or the last run's frame
            {maxHP + 20, stamina + 20, 1.0f, 1.0f}, // never more than full
        };
        // The bars are updated by hand right after the cells are written, so no frame can drain or
        // regenerate the values in between. With 60 HP the first row is 30 / 60 = 0.5.
        for (const auto& c : cases) {
            w.player->hpSO->value = c.health;
            w.player->staminaSO->value = c.stamina;
            FindObject("HP Bar")->GetComponent<HPBar>()->Update();
            FindObject("Stamina Bar")->GetComponent<StaminaBar>()->Update();
            EXPECT_NEAR(Fill("HP Bar"), c.hpFill, 1e-6f) << c.health;
            EXPECT_NEAR(Fill("Stamina Bar"), c.staminaFill, 1e-6f) << c.stamina;
        }
    }
}

TEST(HudBars, TheBoostBarStartsFullAndIsEmptyAfterTheBoostTime) {
    // Two lengths prove that the bar is scaled by the configured boost time: 2 s into a boost
    // leaves 0.8 of a 10 s one but 0.5 of a 4 s one.
    for (float seconds : {10.0f, 4.0f}) {
        SCOPED_TRACE(testing::Message() << seconds << " s boost");
        PlayerWorld w;
        ASSERT_TRUE(w.error.empty()) << w.error;
        RemoteConfigData remote;
        remote.timeDoubleSpeed = seconds;
        // The player and the bar get the same config object, so the length of the boost and the
        // length the bar measures against cannot differ.
        w.player->remoteConfig = &remote;
        // The bar in a group of its own, shown as the round UI shows its speed effect.
        SceneObject& speedy = CreateObject("Speedy", &FindObject("HUD")->transform());
        HudTemplate::AddBoostBar(speedy);
        Named("Speed Boost Bar")->GetComponent<FastRunBar>()->remoteConfig = &remote;
        w.Begin();
        EXPECT_EQ(Fill("Speed Boost Bar"), 0.0f) << "no boost yet";

        w.player->DoubleSpeed();
        w.world.Frame();
        EXPECT_GT(Fill("Speed Boost Bar"), 0.99f);
        // One frame has already run since the boost began, so it is taken off to land on the half:
        // 5 s of 10, or 2 s of 4.
        w.world.Step(seconds / 2.0f - TestWorld::FRAME);
        EXPECT_NEAR(Fill("Speed Boost Bar"), 0.5f, 0.01f);
        // This stops 0.1 s before the end, where a 10 s boost has about 0.01 of the bar left. The
        // 0.2 s step below then ends 0.1 s past it.
        w.world.Step(seconds / 2.0f - 0.1f);
        EXPECT_GT(Fill("Speed Boost Bar"), 0.0f) << "still running just before the end";
        w.world.Step(0.2f);
        EXPECT_EQ(Fill("Speed Boost Bar"), 0.0f);
        EXPECT_FALSE(w.player->isDoubleSpeed);
    }
}

TEST(RunningToggle, FollowsTheRunCellEveryFrame) {
    TestWorld world;
    BooleanVariable cell;
    SceneObject& o = CreateObject("mirror");
    auto& toggle = o.AddComponent<Toggle>();
    auto& mirror = o.AddComponent<RunningToggle>();
    mirror.runningToggle = toggle;
    mirror.runningVariable = &cell;
    // The second and third values each reverse the one before, so a mirror that copied the cell
    // once, or only when it turned true, would fail.
    for (bool value : {true, false, true}) {
        cell.value = value;
        world.Frame();
        EXPECT_EQ(toggle.isOn(), value);
    }
}

namespace {

// The level's static noise as the round's template builds it, with the effects volume at 0.8.
class Noise : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(w.error.empty()) << w.error;
        SoundData::SetSFXVolume(0.8f);
        fx = &HudTemplate::AddNoiseFX();
        hiss = fx->sceneObject().GetComponent<AudioEmitter>();
        w.Begin();
        ASSERT_TRUE(fx && hiss && fx->material);
        // With these numbers a report at distance d between 0 and 20 gives an alpha of 0.1 + 0.6 *
        // (20 - d) / 20 and a volume of 0.8 * (20 - d) / 20. For d = 15 that is 0.25 and 0.2.
        fx->maxDistanceToShowNoise = 20.0f;
        fx->minNoiseAlpha = 0.1f;
        fx->maxNosieAlpha = 0.7f;
    }

    // The fallback of -1 lies outside the alphas expected here, so a material without the property
    // fails the check and is not mistaken for a clear picture.
    float alpha() const { return fx->material->GetFloat("_Alpha", -1.0f); }

    PlayerWorld w;
    NoiseFX* fx = nullptr;
    AudioEmitter* hiss = nullptr;
};

} // namespace

TEST_F(Noise, StartsSilentAndClearThenFollowsTheDistance) {
    // Before the first report the alpha is 0, which is lower than the 0.1 that even a far report
    // leaves.
    EXPECT_EQ(alpha(), 0.0f);
    EXPECT_EQ(hiss->volume, 0.0f);
    const struct {
        float distance, alpha, volume;
    } cases[] = {
        {10.0f, 0.4f, 0.4f},  // half way: half way between the alphas, half the effects volume
        {0.0f, 0.7f, 0.8f},   // at the touch
        {-3.0f, 0.7f, 0.8f},  // inside the nextbot counts as the touch
        {20.0f, 0.1f, 0.0f},  // at the edge: the least static and silence
        {100.0f, 0.1f, 0.0f}, // the lost-target call
        {15.0f, 0.25f, 0.2f},
    };
    // Each row needs its own frame because the nearest report of a frame is kept: within one frame
    // the row at -3 would hide the one at 20.
    for (const auto& c : cases) {
        w.world.Frame(); // one report a frame
        fx->SetNoise(c.distance);
        EXPECT_NEAR(alpha(), c.alpha, 1e-5f) << c.distance;
        EXPECT_NEAR(hiss->volume, c.volume, 1e-5f) << c.distance;
    }
}

TEST_F(Noise, TheNearestChaserOfAFrameWinsWhateverTheOrder) {
    const struct {
        const char* what;
        std::vector<float> reports;
        float nearest;
    } cases[] = {
        {"near first", {4.0f, 16.0f, 100.0f}, 4.0f},
        {"near last", {100.0f, 16.0f, 4.0f}, 4.0f},
        {"near between", {16.0f, 2.0f, 12.0f}, 2.0f},
    };
    for (const auto& c : cases) {
        w.world.Frame();
        for (float d : c.reports) {
            fx->SetNoise(d);
        }
        // Despite its name, lastDistance() gives the nearest report of the frame: after 4, 16 and
        // 100 it is 4, and the alpha is 0.1 + 0.6 * 16 / 20 = 0.58.
        EXPECT_EQ(fx->lastDistance(), c.nearest) << c.what;
        EXPECT_NEAR(alpha(), 0.1f + 0.6f * (20.0f - c.nearest) / 20.0f, 1e-5f) << c.what;
    }
    // A new frame starts afresh: a lone far report is taken even though last frame's was nearer.
    w.world.Frame();
    fx->SetNoise(100.0f);
    EXPECT_NEAR(alpha(), 0.1f, 1e-6f);
    EXPECT_EQ(hiss->volume, 0.0f);
}

TEST_F(Noise, TheComfortStrengthScalesTheStaticAndTheHiss) {
    // The strength scales the finished alpha, the minimum included, so 0.5 turns 0.4 into 0.2 and
    // 0 clears the picture below the usual 0.1.
    for (const float strength : {1.0f, 0.5f, 0.0f}) {
        ComfortSettings settings = ComfortSettings::Current();
        settings.noiseStrength = strength;
        ComfortSettings::Change(settings);
        w.world.Frame();
        fx->SetNoise(10.0f); // half way
        EXPECT_NEAR(alpha(), 0.4f * strength, 1e-5f) << strength;
        EXPECT_NEAR(hiss->volume, 0.4f * strength, 1e-5f) << strength;
    }
    // The loop ends at strength 0, and the settings do not belong to the fixture, so full strength
    // is put back here.
    ComfortSettings settings = ComfortSettings::Current();
    settings.noiseStrength = 1.0f;
    ComfortSettings::Change(settings);
}

TEST_F(Noise, ThePlayersDeathClearsTheStaticAndTheHiss) {
    w.world.Frame();
    fx->SetNoise(2.0f);
    // A distance of 2 gives 0.1 + 0.6 * 0.9 = 0.64, so the static is strong before the strike.
    ASSERT_GT(alpha(), 0.6f);
    SceneObject& enemy = CreateObject("nextbot");
    w.player->GetHit(1000.0f, enemy); // the strike and the death come in the frame of the last report
    ASSERT_TRUE(w.player->IsDie());
    // No frame has passed since the report of 2, so the death has to override the rule that the
    // nearest report of a frame wins.
    EXPECT_NEAR(alpha(), 0.1f, 1e-6f);
    EXPECT_EQ(hiss->volume, 0.0f);
    // The striker lets go of its target and reports how near it stands; the dead see nothing of it.
    fx->SetNoise(1.0f);
    w.world.Frame();
    fx->SetNoise(3.0f);
    EXPECT_NEAR(alpha(), 0.1f, 1e-6f);
    EXPECT_EQ(hiss->volume, 0.0f);
    w.player->Revive();
    w.world.Frame();
    fx->SetNoise(2.0f);
    EXPECT_GT(alpha(), 0.6f) << "reports count again once the player is back";
}

TEST_F(Noise, AFrozenRoundHearsNoHissAndTheNextReportAfterItIsHeardAgain) {
    w.world.Frame();
    fx->SetNoise(10.0f);
    ASSERT_NEAR(hiss->volume, 0.4f, 1e-5f);
    Time::SetTimeScale(0.0f); // a panel opens
    // No report is sent in this frame, so the silence cannot come from SetNoise.
    w.world.Frame();
    EXPECT_EQ(hiss->volume, 0.0f);
    fx->SetNoise(5.0f); // the chaser still reports while frozen
    EXPECT_EQ(hiss->volume, 0.0f);
    EXPECT_NEAR(alpha(), 0.1f + 0.6f * 0.75f, 1e-5f) << "the picture keeps its static";
    Time::SetTimeScale(1.0f);
    w.world.Frame();
    fx->SetNoise(5.0f);
    EXPECT_NEAR(hiss->volume, 0.6f, 1e-5f);
}

TEST(DeadPostProcess, TheDeathViewFadesItsColourInOnceAndAgainAfterARevival) {
    PlayerWorld w;
    ASSERT_TRUE(w.error.empty()) << w.error;
    w.Begin();
    DeadPostProcess* dead = w.dieCamera->GetComponent<DeadPostProcess>();
    ASSERT_NE(dead, nullptr);
    // A one-second fade makes the halfway values easy to read: after 0.5 s alpha is 0.3, half of
    // 0.6, and red has dropped from 1 to 0.5.
    dead->timeEffect = 1.0f;
    dead->startColor = {1.0f, 0.0f, 0.0f, 0.0f};
    dead->endColor = {0.0f, 0.0f, 1.0f, 0.6f};
    auto colour = [&] { return dead->material->GetColor("_OverlayColor"); };
    SceneObject& enemy = CreateObject("nextbot");
    // The second death matters because the first leaves the material at the end colour. The check
    // straight after GetHit, with no frame between, shows that the fade has been reset.
    for (int death = 1; death <= 2; ++death) {
        SCOPED_TRACE(testing::Message() << "death " << death);
        EXPECT_FALSE(w.dieCamera->activeSelf());
        w.player->GetHit(1000.0f, enemy);
        EXPECT_TRUE(w.dieCamera->activeSelf()) << "the death shows the death view";
        EXPECT_NEAR(colour().w, 0.0f, 0.02f) << "the fade starts at the start colour";
        w.world.Step(0.5f);
        EXPECT_NEAR(colour().w, 0.3f, 0.02f);
        EXPECT_NEAR(colour().x, 0.5f, 0.03f);
        // In all 1.5 s have passed, beyond the 1 s fade. The comparison is exact, so the fade must
        // stop at the end colour and not run past it.
        w.world.Step(1.0f);
        EXPECT_EQ(colour(), dead->endColor) << "and stays at the end colour";
        w.player->Revive();
        w.world.Step(6.0f); // past the immunity
    }
}
