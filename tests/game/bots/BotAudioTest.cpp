/*
 * Checks when a nextbot's voice plays, how loud it is and from which side the player hears it. The
 * fixture spawns one bot, runs a frame so that it starts, and keeps pointers to its audio
 * component and emitter for the test. The tests on distance, pause and death move the player and
 * call the component's Update themselves, so the sound rule is seen without the bot walking. The
 * last test also runs a full frame before it reads the pan and the heard volume.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioEmitter.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Time.h"
#include "game/bots/BotAudioPlayer.h"
#include "game/state/PlayerLookup.h"
#include "game/state/SoundData.h"
#include "support/BotWorld.h"

using namespace engine;

namespace {

class BotAudio : public ::testing::Test {
protected:
    // A failed assertion here keeps the test body from running, so the tests can use both pointers
    // without checking them.
    void SetUp() override {
        ASSERT_TRUE(w.error.empty()) << w.error;
        BaseBotController& bot = w.Spawn({-10, 0, 8});
        w.Frames(1);
        audio = bot.sceneObject().GetComponent<BotAudioPlayer>();
        ASSERT_NE(audio, nullptr);
        emitter = audio->emitter.get();
        ASSERT_NE(emitter, nullptr);
    }
    void TearDown() override { Time::SetTimeScale(1.0f); }

    // One frame of the sound with the player this far along x; the bot does not move in between.
    void UpdateWithPlayerAt(float distance) {
        // Only x differs from the bot's position, so the argument is the exact distance between
        // the two.
        w.player->transform().SetPosition(audio->transform().position() + glm::vec3(distance, 0, 0));
        audio->Update();
    }

    BotWorld w;
    BotAudioPlayer* audio = nullptr;
    AudioEmitter* emitter = nullptr;
};

} // namespace

TEST_F(BotAudio, TheSoundPlaysOnlyWhileThePlayerIsStrictlyNearer) {
    // The limit is read from the component, so the rows stay right when it is tuned. They go
    // inside, onto the limit, inside and outside, so each one has to change what the row before it
    // left.
    const float d = audio->distanceStartPlayAudio;
    const struct {
        float distance;
        bool playing;
    } cases[] = {{d - 0.5f, true}, {d, false}, {d - 0.5f, true}, {d + 5.0f, false}};
    for (const auto& c : cases) {
        UpdateWithPlayerAt(c.distance);
        EXPECT_EQ(emitter->isPlaying(), c.playing) << "at " << c.distance;
    }
}

TEST_F(BotAudio, PausedWhileTheTimeScaleIsNotOneAtTheEffectsVolumeOtherwise) {
    SoundData::SetSFXVolume(0.4f);
    Time::SetTimeScale(0.0f);
    // The player is well within range, so only the time scale can be what keeps the voice silent.
    UpdateWithPlayerAt(1.0f);
    EXPECT_FALSE(emitter->isPlaying());
    Time::SetTimeScale(1.0f);
    UpdateWithPlayerAt(1.0f);
    EXPECT_TRUE(emitter->isPlaying());
    EXPECT_FLOAT_EQ(emitter->volume, 0.4f);
}

TEST_F(BotAudio, SilentFromThePlayersDeathUntilTheRevivalThenAtFullVolumeEvenFarAway) {
    // This gets the voice playing first, so the silence below is the work of the stop call.
    UpdateWithPlayerAt(1.0f);
    w.objects->StopAllBotSoundWhenDie();
    UpdateWithPlayerAt(1.0f);
    EXPECT_FALSE(emitter->isPlaying()) << "the body lies next to the bot";
    EXPECT_EQ(emitter->volume, 0.0f);

    w.player->transform().SetPosition(audio->transform().position() + glm::vec3(50, 0, 0));
    // The revival starts the voice at full volume without asking about distance, here 50 units.
    // The distance rule returns with the component's next update.
    w.objects->PlayAllBotSoundWhenDie();
    EXPECT_TRUE(emitter->isPlaying());
    EXPECT_EQ(emitter->volume, 1.0f);
    audio->Update();
    EXPECT_FALSE(emitter->isPlaying()) << "the next frame's distance test stops it";
}

TEST_F(BotAudio, ThePlayersOwnDeathAndRevivalReachTheNextbotsUntilTheRegistryGoes) {
    UpdateWithPlayerAt(1.0f);
    ASSERT_TRUE(emitter->isPlaying());
    // The registry is not called directly here: the player's own events have to reach it. No
    // update runs between death and check, so the silence comes from the event alone.
    w.player->Die();
    EXPECT_FALSE(emitter->isPlaying()) << "the registry hears the death";
    EXPECT_EQ(emitter->volume, 0.0f);
    w.player->Revive();
    EXPECT_TRUE(emitter->isPlaying()) << "and the revival";
    EXPECT_EQ(emitter->volume, 1.0f);

    // A registry that is gone is no longer told, and nothing reaches its freed memory.
    Destroy(w.objects->sceneObject());
    // The destruction is finished in this frame. Both handler lists are empty afterwards, so the
    // death below has nobody to tell.
    w.Frames(1);
    EXPECT_TRUE(PlayerLookup::OnPlayerDie().empty());
    EXPECT_TRUE(PlayerLookup::OnPlayerRevive().empty());
    UpdateWithPlayerAt(1.0f);
    w.player->Die();
    EXPECT_TRUE(emitter->isPlaying()) << "no registry, no silence";
}

TEST_F(BotAudio, TheVoiceIsHeardFromThePlayersSideAndFadesWithDistance) {
    SoundData::SetSFXVolume(1.0f);
    Transform& body = w.player->transform();
    const struct {
        const char* what;
        float yaw;       // of the player
        glm::vec3 offset; // of the player from the nextbot
        bool playing;
        float pan;
        // A voice from the side is weighted half way between 1 and REAR_GAIN. At 4 units distance
        // halves it as well, which gives 0.5 * (1 + REAR_GAIN) / 2.
        float volume;
    } cases[] = {
        // A player facing +z with the nextbot 4 to its right: the voice is on the right, at half volume.
        {"on the right", 0.0f, {-4, 0, 0}, true, 1.0f, 0.5f * (1.0f + AudioSystem::REAR_GAIN) / 2.0f},
        {"turned round, on the left", 180.0f, {-4, 0, 0}, true, -1.0f, 0.5f * (1.0f + AudioSystem::REAR_GAIN) / 2.0f},
        {"ahead and near", 0.0f, {0, 0, -1}, true, 0.0f, 1.0f},
        {"out of earshot the distance rule still stops it", 0.0f, {0, 0, -11}, false, 0.0f, 0.0f},
    };
    for (const auto& c : cases) {
        body.SetEulerAngles({0.0f, c.yaw, 0.0f});
        body.SetPosition(audio->transform().position() + c.offset);
        audio->Update();
        w.Frames(1);
        ASSERT_EQ(emitter->isPlaying(), c.playing) << c.what;
        // Pan and volume are compared only for a voice that plays; the zeros in the last row are
        // placeholders.
        if (c.playing) {
            EXPECT_NEAR(emitter->pan(), c.pan, 0.02f) << c.what;
            EXPECT_NEAR(emitter->heardVolume(), c.volume, 0.02f) << c.what;
        }
    }
}
