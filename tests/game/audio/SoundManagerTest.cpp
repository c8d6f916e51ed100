// The named-effect manager over the sound pool player: loading the game's effects, the channel
// rotation, delayed effects, the app's pause, and its life across scene loads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/audio/AudioPlayer.h"
#include "game/audio/SoundManager.h"
#include "game/scenes/GameScenes.h"
#include "game/state/GameAssets.h"
#include "support/SoundPoolWorld.h"

using namespace engine;
using Op = RecordingPoolMixer::Op;

namespace {

// The pool reads the effects the build generated, as the game does.
class SoundManagerTest : public ::testing::Test {
protected:
    SoundManagerTest() : world({}, true, {std::filesystem::path(GameAssets::GeneratedDir()) / "streaming-assets"}) {
        // Both scenes add a sound manager of their own, so going from one to the other brings a
        // second copy into a running game. The test on scene loads depends on that.
        world.engine.scenes().SetBuildList(
            {{"First", [](Scene&) { AddSoundManager(); }}, {"Second", [](Scene&) { AddSoundManager(); }}});
        world.engine.LoadSceneNow("First");
        world.Frame(); // starts: the effects load
    }
    // The time scale is shared by the whole process. Putting it back here keeps a test that froze
    // time from freezing the next one.
    ~SoundManagerTest() override { Time::SetTimeScale(1.0f); }

    SoundManager& manager() { return *SoundManager::instance; }
    std::vector<RecordingPoolMixer::Call> Plays() { return world.Calls(Op::Play); }

    LogCapture log; // before the world, so it sees the start
    SoundPoolWorld world;
};

} // namespace

// The log is read first: one summary line and no errors. Names and load calls are then matched by
// position, so the sample id stored under names[i] must be the one the i-th load returned.
TEST_F(SoundManagerTest, StartLoadsTheTwentyThreeEffectsInOrderWithoutAnError) {
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_EQ(log.Count(LogLevel::Info, "SoundManager: 23 of 23 effects in the sound pool"), 1);
    const std::vector<std::string> names = manager().EffectNames();
    ASSERT_EQ(names.size(), 23u);
    EXPECT_EQ(names.front(), "click.mp3");
    EXPECT_EQ(names.back(), "cannon.mp3");
    const auto loads = world.Calls(Op::Load);
    // This has to stop the test on a mismatch, because the loop below indexes loads with positions
    // taken from names.
    ASSERT_EQ(loads.size(), names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        ASSERT_TRUE(AudioPlayer::dictionary.contains(names[i])) << names[i];
        EXPECT_EQ(AudioPlayer::dictionary.at(names[i]).id, loads[i].sample) << names[i];
    }
}

// Sends 23 plays over 8 channels. The first 8 find a free channel and the other 15 each have to
// stop an older stream, so 15 halts are expected, in the order the old plays began.
TEST_F(SoundManagerTest, EffectsRotateOverTheEightChannelsAndTheNinthCutsOffTheFirst) {
    void (SoundManager::*const effects[])() = {
        &SoundManager::PlayGameCompleted, &SoundManager::PlayDie,
        &SoundManager::PlayCutBomb,       &SoundManager::PlayHitBomb,
        &SoundManager::PlayHitBall,       &SoundManager::PlayHitRabbit,
        &SoundManager::PlayPunchSound,    &SoundManager::PlayShieldUp,
        &SoundManager::PlayRespawn,       &SoundManager::PlayCount1,
        &SoundManager::PlayCount2,        &SoundManager::PlayWrongSound,
        &SoundManager::PlayCorrectSound,  &SoundManager::PlayMagicExplosion,
        &SoundManager::PlayMachineGun,    &SoundManager::PlayLighting,
        &SoundManager::PlayBombDapTuong,  &SoundManager::PlaySquidXiKhoi,
        &SoundManager::PlaySquidQuayDau,  &SoundManager::PlayDiBombExplosions,
        &SoundManager::PlayCollectCoin,   &SoundManager::PlayCannonShotSound,
    };
    // This one takes an argument here, so it can't sit in the table of parameterless methods.
    // Called first, it is play 0 and the table's 22 entries become plays 1 to 22; the punch, at
    // table index 6, is therefore play 7.
    manager().PlayGameButton(0.1f);
    for (auto effect : effects) {
        (manager().*effect)();
    }
    const auto plays = Plays();
    ASSERT_EQ(plays.size(), 23u);
    // Channel c's stream is stopped when the rotation comes back to c, so the pool's voice is the
    // one that channel held.
    const auto halts = world.Calls(Op::Halt);
    ASSERT_EQ(halts.size(), 23u - 8u);
    // Play 8 returns to channel 0 and halts the voice of play 0; the last, play 22, uses channel 6
    // and halts the voice of play 14.
    for (std::size_t i = 8; i < plays.size(); ++i) {
        EXPECT_EQ(halts[i - 8].voice, plays[i - 8].voice) << i;
    }
    // The value is the channel the next effect will take: play 22 used channel 6, so the rotation
    // now stands at 7.
    EXPECT_EQ(manager().currentChannel(), 23 % 8);
    // Each effect played its own file; the punch is the kick.
    EXPECT_EQ(plays[7].sample, AudioPlayer::dictionary.at("kick_bomb.mp3").id);
    EXPECT_EQ(plays[0].sample, AudioPlayer::dictionary.at("click.mp3").id);
}

// With the count at 10, twelve calls visit channels 0 to 9 and then 0 and 1. Channels 8 and 9 have
// no slot in the array, so those two calls log an error and play nothing. That leaves 10 plays,
// and the rotation still advances past the failures to 12 % 10 = 2.
TEST_F(SoundManagerTest, TheRotationFollowsThePlayersChannelCountAndAWiderCountOnlyLogs) {
    AudioPlayer::instance->numChannels = 10; // the array was made for 8
    for (int i = 0; i < 12; ++i) {
        manager().PlaySingleSound("click.mp3");
    }
    EXPECT_EQ(Plays().size(), 10u);
    EXPECT_EQ(log.Count(LogLevel::Error, "is outside 0..7"), 2); // channels 8 and 9
    EXPECT_EQ(manager().currentChannel(), 2);
}

TEST_F(SoundManagerTest, ADelayedEffectWaitsForScaledTime) {
    struct Case {
        float delay;
        int framesBeforeHeard; // at 60 frames a second; 0 = at once
    };
    for (const Case c : {Case{0.0f, 0}, Case{-1.0f, 0}, Case{0.5f, 30}, Case{1.0f, 60}}) {
        // Recorded calls pile up over the life of the mixer, so they are cleared to let every case
        // count from zero.
        world.mixer().ClearCalls();
        manager().PlaySfx("click.mp3", 0.3f, c.delay);
        if (c.framesBeforeHeard == 0) {
            // A zero or negative delay is heard inside the call itself; no frame has run yet.
            EXPECT_EQ(Plays().size(), 1u) << c.delay;
            continue;
        }
        // The check leaves a little room on both sides of the due frame. For 0.5 s, which is 30
        // frames, the effect must still be silent after 28 and heard by 31.
        world.Frames(c.framesBeforeHeard - 2);
        EXPECT_TRUE(Plays().empty()) << c.delay;
        world.Frames(3);
        EXPECT_EQ(Plays().size(), 1u) << c.delay;
    }
    // Frozen time holds it back until time runs again.
    world.mixer().ClearCalls();
    manager().PlaySfx("click.mp3", 1.0f, 0.5f);
    Time::SetTimeScale(0.0f);
    // 120 frames are two seconds, four times the delay, yet at scale 0 none of that time counts
    // towards it.
    world.Frames(120);
    EXPECT_TRUE(Plays().empty());
    Time::SetTimeScale(1.0f);
    // The full 30 frames of delay are still owed after the freeze, and two more give it room.
    world.Frames(32);
    EXPECT_EQ(Plays().size(), 1u);
}

TEST_F(SoundManagerTest, ThePoolPausesAndResumesWithTheApp) {
    manager().PlayGameButton();
    world.engine.SetApplicationPaused(true);
    EXPECT_TRUE(AudioPlayer::paused);
    EXPECT_EQ(world.Calls(Op::PauseAll).size(), 1u);
    EXPECT_TRUE(world.mixer().IsPaused(Plays()[0].voice));
    world.engine.SetApplicationPaused(false);
    EXPECT_FALSE(AudioPlayer::paused);
    EXPECT_EQ(world.Calls(Op::ResumeAll).size(), 1u);
    EXPECT_FALSE(world.mixer().IsPaused(Plays()[0].voice));
}

TEST_F(SoundManagerTest, TheFirstManagerLivesAcrossSceneLoadsAndLaterCopiesRemoveThemselves) {
    SoundManager* first = &manager();
    AudioPlayer* player = AudioPlayer::instance.get();
    for (const char* scene : {"Second", "First", "Second"}) {
        world.engine.LoadSceneNow(scene);
        // The new scene's copy needs this frame to start and remove itself before the managers are
        // counted.
        world.Frame();
        EXPECT_EQ(SoundManager::instance.get(), first) << scene;
        EXPECT_EQ(AudioPlayer::instance.get(), player) << scene;
        EXPECT_EQ(FindObjectsOfType<SoundManager>().size(), 1u) << scene;
    }
    // One pool, loaded once: the copies neither built nor loaded.
    EXPECT_EQ(world.mixers.size(), 1u);
    // The calls are not cleared in this test, so the 23 loads are those of the fixture's own start
    // and three scene changes have added none.
    EXPECT_EQ(world.Calls(Op::Load).size(), 23u);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

// The dictionary is keyed by the file path, the second half of each pair. The first half plays no
// part in the lookup: the effect is loaded under "key" and still freed under "other key".
TEST_F(SoundManagerTest, LoadSfxReadsFilePathsAndUnLoadSfxFreesThem) {
    soundfiles::Write(world.dir.path() / "extra" / "a.wav", soundfiles::Wav());
    const std::string path = (world.dir.path() / "extra" / "a.wav").string();
    manager().LoadSfx({{"key", path}});
    ASSERT_TRUE(AudioPlayer::dictionary.contains(path));
    manager().PlaySingleSound(path);
    EXPECT_EQ(Plays().size(), 1u);
    manager().UnLoadSfx({{"other key", path}});
    EXPECT_FALSE(AudioPlayer::dictionary.contains(path));
    EXPECT_EQ(world.Calls(Op::Free).size(), 1u);
}
