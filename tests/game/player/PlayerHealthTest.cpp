/*
 * Drives the player controller through strikes, death, revival, refills, the speed boost and
 * camera switches, and reads the outcome from its shared variables, the scene objects and the
 * recorded events. The fixture has already called Begin and placed an enemy, while the start and
 * death tests build their own worlds. Time passes only when a test steps the world, so a check
 * made straight after a call sees its effect before any regeneration or draining.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioEmitter.h"
#include "game/audio/SimpleSoundManager.h"
#include "game/audio/SoundObjects.h"
#include "game/services/RemoteConfigData.h"
#include "game/state/SoundData.h"
#include "support/PlayerWorld.h"

using namespace engine;

namespace {

constexpr float DT = TestWorld::FRAME;

class PlayerHealth : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(w.error.empty()) << w.error;
        w.Begin();
        enemy = &CreateObject("nextbot");
        // The enemy stands 2 behind on z, which gives a strike a definite direction to push in.
        enemy->transform().SetPosition(w.player->transform().position() + glm::vec3(0, 0, -2));
    }

    // Counts recorded events, so a refused strike shows up as an unchanged number even when
    // regeneration has altered the health.
    int Hits() const { return static_cast<int>(w.Events("player_hit").size()); }

    PlayerWorld w;
    SceneObject* enemy = nullptr;
};

} // namespace

TEST(PlayerStart, PlaysTheChosenCharacterOnTheNormalRecordWithTheRemoteValues) {
    // This test cannot use the fixture: the character, difficulty and remote values must be set
    // before Begin, which reads them.
    PlayerWorld fresh;
    ASSERT_TRUE(fresh.error.empty()) << fresh.error;
    GameData::charId = 2;
    // Begin must replace this with NORMAL, so the test starts from a different value to make the
    // change visible.
    GameData::difficult = GameDifficult::EASY;
    RemoteConfigData remote;
    remote.timeDoubleSpeed = 4;
    remote.doubleSpeedModifier = 2;
    remote.percentRecoverHealth = 0.6f;
    remote.percentReviveHP = 0.25f;
    remote.timeImmortalWhenRevive = 3;
    fresh.player->remoteConfig = &remote;
    fresh.Begin();

    SC_FPSController& p = *fresh.player;
    const PlayerConfig& chosen = *fresh.tuning->listPlayerSO().listPlayers[2];
    EXPECT_EQ(p.playerConfig, &chosen);
    EXPECT_EQ(GameData::difficult, GameDifficult::NORMAL);
    EXPECT_EQ(p.gameConfig, &fresh.tuning->gameConfig(GameDifficult::NORMAL));
    EXPECT_FALSE(p.unlimitedStamina);
    EXPECT_EQ(p.MAX_HP, static_cast<float>(chosen.maxHP));
    EXPECT_EQ(fresh.health(), p.MAX_HP);
    EXPECT_EQ(fresh.stamina(), static_cast<float>(p.gameConfig->stamina));
    for (std::size_t i = 0; i < fresh.models.size(); ++i) {
        EXPECT_EQ(fresh.models[i]->sceneObject().activeSelf(), i == 2) << "model " << i;
    }
    EXPECT_EQ(p.playerAnimatorControl.get(), fresh.models[2]);
    EXPECT_TRUE(fresh.flashLight->activeSelf());
    EXPECT_EQ(fresh.slider->value(), 30.0f);
    EXPECT_EQ(fresh.sensitivityText->text, "30");
    EXPECT_EQ(fresh.fingerText->text, "0");
    EXPECT_EQ(p.fastSpeedVariable->value, 0.0f);
    // Comparing the five values as one list reports them together on failure. Both lists must keep
    // the same order.
    EXPECT_EQ((std::vector<float>{p.timeDoubleSpeed, p.doubleSpeedModifier, p.percentRecoverHealth, p.percentReviveHP,
                                  p.timeImmortalWhenRevive}),
              (std::vector<float>{4, 2, 0.6f, 0.25f, 3}));
}

TEST_F(PlayerHealth, TwoStrikesWithinTheCooldownCostHealthOnce) {
    const float regen = w.character().recoveryHPSpeed;
    w.player->GetHit(10, *enemy);
    w.player->GetHit(10, *enemy);
    // Exactly one strike of 10 is gone from 100. No frame has run yet, so regeneration has added
    // nothing and exact equality holds.
    EXPECT_EQ(w.health(), 90.0f);
    EXPECT_TRUE(w.redAlert->activeSelf());

    w.world.Step(0.9f);
    w.player->GetHit(10, *enemy);
    EXPECT_EQ(Hits(), 1);
    EXPECT_NEAR(w.health(), 90.0f + regen * 0.9f, 1e-3f) << "regeneration goes on right after a hit";

    w.world.Step(0.2f);
    w.player->GetHit(10, *enemy);
    EXPECT_EQ(Hits(), 2);
    // Two accepted strikes leave 80, plus regeneration over the whole 0.9 + 0.2 seconds. The
    // refused strike at 0.9 neither costs health nor restarts the cooldown, or this one at 1.1
    // would be refused too.
    EXPECT_NEAR(w.health(), 80.0f + regen * 1.1f, 1e-3f);
}

// Each accepted strike is heard: the hit, then the grunt, each on a sound object of its own at the
// effect volume; a strike in the cooldown or on a dead player makes no sound.
TEST_F(PlayerHealth, AnAcceptedStrikePlaysTheHitThenTheGruntAtTheEffectVolume) {
    // The sound objects must exist, and have had a frame, before the manager's Instance is used
    // below.
    AddSoundObjects();
    w.world.Frame();
    SoundData::SetSFXVolume(0.4f);
    // Collects the clips of the one-shot emitters that exist right now, skipping emitters with
    // other names, and checks the volume of each on the way.
    const auto sounds = [] {
        std::vector<std::shared_ptr<const AudioClip>> clips;
        for (AudioEmitter* e : FindObjectsOfType<AudioEmitter>()) {
            if (e->sceneObject().name == SimpleSoundManager::ONE_SHOT_NAME) {
                EXPECT_FLOAT_EQ(e->volume, 0.4f);
                clips.push_back(e->clip);
            }
        }
        return clips;
    };
    const SimpleSoundManager& manager = *SimpleSoundManager::Instance;
    w.player->GetHit(10, *enemy);
    EXPECT_EQ(sounds(), (std::vector{manager.hit, manager.oof}));
    w.player->GetHit(10, *enemy);
    EXPECT_EQ(sounds().size(), 2u) << "the cooldown's strike is silent";
    // This wait serves twice: both sounds finish, and the cooldown ends so that the killing strike
    // is accepted.
    w.world.Step(1.1f);
    EXPECT_TRUE(sounds().empty()) << "both have played out";
    w.player->GetHit(500, *enemy);
    EXPECT_EQ(sounds().size(), 2u) << "the killing strike is heard";
    w.world.Step(1.1f);
    w.player->GetHit(10, *enemy);
    EXPECT_TRUE(sounds().empty()) << "a dead player is not struck";
}

TEST_F(PlayerHealth, TheRedFlashShowsOnEachAcceptedStrikeAndHidesItselfSoonAfter) {
    // The waits add up from the first strike: the refused strike comes at flash + 0.2 seconds and
    // the next accepted one at flash + 0.8. The cooldown has to outlast the flash, or the flash
    // could not be seen ending on its own before another strike is possible.
    const float flash = PlayerTemplate::RED_FLASH_SECONDS;
    ASSERT_LT(flash + 0.1f, w.player->getHitCooldown);
    EXPECT_FALSE(w.redAlert->activeSelf());
    // (seconds to play first, strike?, flash showing afterwards)
    const struct {
        float wait;
        bool strike;
        bool showing;
    } steps[] = {
        {0.0f, true, true},           // a strike flashes
        {flash - 0.1f, false, true},  // still showing
        {0.2f, false, false},         // gone on its own
        {0.1f, true, false},          // inside the cooldown: no strike, no flash
        {0.6f, true, true},           // the next accepted strike flashes again
        {flash + 0.1f, false, false}, // and that one hides too
    };
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        w.world.Step(steps[i].wait);
        if (steps[i].strike) {
            w.player->GetHit(1, *enemy);
        }
        EXPECT_EQ(w.redAlert->activeSelf(), steps[i].showing) << "step " << i;
    }

    // A strike while the flash still shows starts it over.
    w.player->getHitCooldown = 0.1f;
    // Lets the flash and cooldown of the steps above run out before the shorter cooldown is put to
    // use.
    w.world.Step(1.0f);
    w.player->GetHit(1, *enemy);
    w.world.Step(0.2f);
    w.player->GetHit(1, *enemy);
    // Now flash + 0.1 seconds have passed since the first strike but only flash - 0.1 since the
    // second, so a timer left running from the first would already have hidden it.
    w.world.Step(flash - 0.1f);
    EXPECT_TRUE(w.redAlert->activeSelf()) << "counted from the second strike";
    w.world.Step(0.2f);
    EXPECT_FALSE(w.redAlert->activeSelf());
}

TEST(PlayerDeath, AStrikeAtExactlyTheRemainingHealthKillsAndStopsThePlayer) {
    // The values are exact in binary, so 37.5 - 37.5 is truly zero and 37.5 - 37.25 leaves 0.25,
    // enough to live. The last row takes health far past zero.
    const struct {
        float health;
        float damage;
        bool dies;
    } cases[] = {{100, 100, true}, {37.5f, 37.5f, true}, {37.5f, 37.25f, false}, {20, 500, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.health << " hit by " << c.damage);
        PlayerWorld w;
        ASSERT_TRUE(w.error.empty()) << w.error;
        w.Begin();
        SceneObject& enemy = CreateObject("nextbot");
        w.knockBack->pushForce = 0.0f; // so that only the player's own steps could move it
        w.player->hpSO->value = c.health;
        // The boost is started first so that death has something to end; a survivor must keep it.
        w.player->DoubleSpeed();
        w.player->GetHit(c.damage, enemy);
        EXPECT_EQ(w.player->IsDie(), c.dies);
        EXPECT_EQ(w.player->currState == CharacterState::DIE, c.dies);
        EXPECT_EQ(w.player->isDoubleSpeed, !c.dies) << "death ends the boost";
        EXPECT_EQ(w.player->unlimitedStamina, !c.dies);
        if (!c.dies) {
            continue;
        }
        // Death leaves the third-person camera as the view, with the first-person rig and the
        // top-down camera off and the player's emitters silent.
        EXPECT_TRUE(w.tpsCam->enabled());
        EXPECT_FALSE(w.fpsCam->activeSelf());
        EXPECT_FALSE(w.rig->activeSelf());
        EXPECT_FALSE(w.topdownCam->activeSelf());
        for (auto* emitter : w.emitters) {
            EXPECT_EQ(emitter->volume, 0.0f);
        }
        const float deadHealth = w.health();
        const glm::vec3 deadAt = w.player->transform().position();
        // The stick is pushed only after the position is recorded, so any movement would have to
        // come from input that still gets through.
        w.stick->SetKeyboardDirection({0, 1});
        w.world.Step(2.0f);
        EXPECT_EQ(w.health(), deadHealth) << "no regeneration while dead";
        EXPECT_EQ(w.player->transform().position(), deadAt) << "the stick no longer moves it";
        EXPECT_EQ(w.player->currState, CharacterState::DIE);
        EXPECT_EQ(w.models[0]->animator->currentStateName(), "die");
    }
}

TEST_F(PlayerHealth, AStrikeFromAboveStillPushesThePlayerUpAndAway) {
    const glm::vec3 start = w.player->transform().position();
    // Player minus enemy is (0, -3, 1) here, which points into the floor, yet the impact must come
    // out with a positive y.
    enemy->transform().SetPosition(start + glm::vec3(0, 3, -1));
    w.player->GetHit(5, *enemy);
    EXPECT_GT(w.knockBack->impact.y, 0.0f);
    EXPECT_GT(w.knockBack->impact.z, 0.0f);
    float lowest = start.y;
    for (int i = 0; i < 60; ++i) {
        w.world.Frame();
        lowest = std::min(lowest, w.player->transform().position().y);
    }
    EXPECT_GE(lowest, start.y - 1e-3f);
    EXPECT_GT(w.player->transform().position().z, start.z + 0.3f);
}

TEST_F(PlayerHealth, RevivalGivesHalfHealthAndImmunityUnderTheImmortalTagForItsTime) {
    w.player->GetHit(500, *enemy);
    ASSERT_TRUE(w.player->IsDie());
    // These two lines stand in for what the round does on a death, so that the revival has a
    // camera to switch off and a mover to switch back on.
    w.dieCamera->SetActive(true); // the round's death view
    w.mover->SetEnabled(false);   // and its body, out of the way
    w.world.Step(2.0f);

    w.player->Revive();
    EXPECT_FALSE(w.player->IsDie());
    EXPECT_EQ(w.player->currState, CharacterState::IDLE);
    EXPECT_EQ(w.health(), 50.0f);
    EXPECT_FALSE(w.dieCamera->activeSelf());
    EXPECT_TRUE(w.rig->activeSelf());
    EXPECT_TRUE(w.fpsCam->activeSelf());
    EXPECT_TRUE(w.mover->enabled());
    EXPECT_EQ(w.player->sceneObject().tag, "Immortal");

    // The two waits bracket the end of the immunity: still on at 4.9 seconds after the revival,
    // over by 5.1.
    w.world.Step(4.9f);
    EXPECT_EQ(w.player->sceneObject().tag, "Immortal");
    // The killing strike is already in the count, so the checks compare with this number instead
    // of zero.
    const int hits = Hits();
    w.player->GetHit(10, *enemy);
    EXPECT_EQ(Hits(), hits) << "immune";

    w.world.Step(0.2f);
    EXPECT_EQ(w.player->sceneObject().tag, "Player");
    EXPECT_FALSE(w.player->isImmortal);
    w.player->GetHit(10, *enemy);
    EXPECT_EQ(Hits(), hits + 1);
}

TEST_F(PlayerHealth, RefillSetsFullHealthFromTheTopBandAndTheRecoverShareOtherwise) {
    // Maximum health is 100. From 80, inside the top band, the refill gives 100; the other rows
    // end at 70. Both 67 and 100 sit on the band's edges, which do not belong to it, so they take
    // the share as well.
    const struct {
        float before;
        float after;
    } cases[] = {{80, 100}, {40, 70}, {67, 70}, {100, 70}};
    for (const auto& c : cases) {
        w.player->hpSO->value = c.before;
        w.player->GetHealthAfterWatchAds();
        EXPECT_EQ(w.health(), c.after) << "from " << c.before;
    }
    EXPECT_TRUE(GameData::HasUseHealth());
}

TEST_F(PlayerHealth, HealthBandsAreStrictAtBothEdges) {
    // The top band is above 67 and below 100, the middle one above 33 and below 67. A health of
    // exactly 67 is therefore in neither.
    const struct {
        float health;
        bool top;
        bool middle;
    } cases[] = {{100, false, false}, {68, true, false},  {67, false, false},
                 {50, false, true},   {33, false, false}, {10, false, false}};
    for (const auto& c : cases) {
        w.player->hpSO->value = c.health;
        EXPECT_EQ(w.player->IsMocHP1(), c.top) << c.health;
        EXPECT_EQ(w.player->IsMocHP2(), c.middle) << c.health;
    }
}

TEST_F(PlayerHealth, RegenerationStopsExactlyAtMaxHP) {
    // Starting half a point short lets regeneration reach the limit within the second that is
    // played. The highest value is tracked because an overshoot corrected a frame later would not
    // show in the final health.
    w.player->hpSO->value = w.player->MAX_HP - 0.5f;
    float highest = 0.0f;
    for (int i = 0; i < 60; ++i) {
        w.world.Frame();
        highest = std::max(highest, w.health());
    }
    EXPECT_EQ(highest, w.player->MAX_HP);
    EXPECT_EQ(w.health(), w.player->MAX_HP);
}

TEST_F(PlayerHealth, BoostCellDrainsOverTheBoostTimeOfUnpausedPlay) {
    w.player->DoubleSpeed();
    // The gauge holds 10 units for each second of boost and drains at that rate. The tolerance is
    // one frame's drain, 10/60 or about 0.17.
    const float full = w.player->timeDoubleSpeed * 10.0f;
    EXPECT_NEAR(w.player->fastSpeedVariable->value, full, 10.0f * DT + 1e-4f);
    EXPECT_TRUE(GameData::HasUseSpeedy());

    const float atPause = w.player->fastSpeedVariable->value;
    // The time scale is global, so it has to go back to 1 before the drain can be measured
    // further.
    Time::SetTimeScale(0.0f);
    w.world.Step(3.0f);
    EXPECT_EQ(w.player->fastSpeedVariable->value, atPause) << "paused";
    Time::SetTimeScale(1.0f);

    // About 0.1 seconds of boost, or one unit on the gauge, should remain here.
    w.world.Step(w.player->timeDoubleSpeed - 0.1f);
    EXPECT_GT(w.player->fastSpeedVariable->value, 0.0f);
    EXPECT_TRUE(w.player->isDoubleSpeed);
    EXPECT_TRUE(w.player->unlimitedStamina);

    w.world.Step(0.2f);
    EXPECT_LE(w.player->fastSpeedVariable->value, 0.0f);
    // The drain stops on the first frame that reaches zero or less, so the gauge can end below
    // zero by no more than one frame's share.
    EXPECT_GT(w.player->fastSpeedVariable->value, -10.0f * DT - 1e-4f);
    EXPECT_FALSE(w.player->isDoubleSpeed);
    EXPECT_FALSE(w.player->unlimitedStamina);
}

TEST_F(PlayerHealth, ThreeCameraSwitchesComeBackToFirstPerson) {
    // Play begins in first person, so the first switch leads to third person and the third comes
    // back round. Each row has exactly one view on; the third-person one is judged by its
    // component, the others by their objects.
    const struct {
        CamMode mode;
        bool fps;
        bool tps;
        bool topdown;
    } steps[] = {{CamMode::CAM_TPS, false, true, false},
                 {CamMode::CAM_TOP_DOWN, false, false, true},
                 {CamMode::CAM_FPS, true, false, false}};
    for (const auto& s : steps) {
        EXPECT_EQ(w.player->SwitchCam(), s.mode);
        EXPECT_EQ(w.fpsCam->activeSelf(), s.fps);
        EXPECT_EQ(w.tpsCam->enabled(), s.tps);
        EXPECT_EQ(w.topdownCam->activeSelf(), s.topdown);
    }
}

TEST_F(PlayerHealth, TraceFollowsALifeFromTheFirstStepToTheRevival) {
    // Drops what Begin recorded, so the list starts with the first step.
    w.events.clear();
    w.player->runningSO->value = true;
    w.stick->SetKeyboardDirection({0, 1});
    w.world.Step(1.0f);
    // Letting go of the stick and playing one frame records IDLE before the strike, which keeps
    // the expected order definite.
    w.stick->SetKeyboardDirection({0, 0});
    w.world.Frame();
    w.player->GetHit(10, *enemy);
    // Outlasts the cooldown; otherwise the killing strike would be refused and the rest of the
    // sequence would not happen.
    w.world.Step(1.1f);
    w.player->GetHit(500, *enemy);
    w.player->Revive();

    std::vector<std::string> seen;
    // Keeps only the player's events and adds the state's name to state changes, so one list shows
    // the order of both. The fatal strike must be recorded before the DIE state, and that before
    // player_died.
    for (const auto& e : w.events) {
        const std::string type = e["type"];
        if (type.starts_with("player_")) {
            seen.push_back(type == "player_state" ? "state " + e["state"].get<std::string>() : type);
        }
    }
    EXPECT_EQ(seen,
              (std::vector<std::string>{"state WALKING", "state RUNNING", "state IDLE", "player_hit", "player_hit",
                                        "state DIE", "player_died", "state IDLE", "player_revived"}));
    const auto hits = w.Events("player_hit");
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0]["damage"], 10.0f);
    // The event carries the health left after the strike, 100 - 10, not the health before it.
    EXPECT_EQ(hits[0]["health"], 90.0f);
}
