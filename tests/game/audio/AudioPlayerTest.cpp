// The sound pool player against the desktop bridge with a recording mixer: loading, channels,
// pause and resume, the expansion file, and a platform without a bridge.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/audio/AudioPlayer.h"
#include "game/audio/PathHelper.h"
#include "game/state/SoundData.h"
#include "support/SoundPoolWorld.h"

using namespace engine;
using Op = RecordingPoolMixer::Op;

// The pool, the channel array and the dictionary are static and belong to the first player. The
// second player's three channels must therefore not show up in the mixer count, the voices or the
// streams.
TEST(AudioPlayer, TheFirstPlayerBuildsAPoolOfItsChannelsAndALaterOneStaysInert) {
    SoundPoolWorld world;
    LogCapture log;
    AudioPlayer& first = world.AddPlayer(6);
    AudioPlayer& second = world.AddPlayer(3, "Another");
    EXPECT_EQ(AudioPlayer::instance.get(), &first);
    ASSERT_EQ(world.mixers.size(), 1u);
    EXPECT_EQ(world.mixer().voices(), 6);
    EXPECT_EQ(AudioPlayer::streams.size(), 6u);
    EXPECT_FALSE(AudioPlayer::hasObb);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    // The inert one's end changes nothing; the instance's end releases the pool and every handle.
    Destroy(second.sceneObject());
    // Destruction is carried out by the frame, so one has to run before the result is checked.
    world.Frame();
    EXPECT_TRUE(AudioPlayer::androidSoundPool);
    Destroy(first.sceneObject());
    world.Frame();
    EXPECT_FALSE(AudioPlayer::androidSoundPool);
    EXPECT_FALSE(AudioPlayer::instance);
    EXPECT_TRUE(AudioPlayer::streams.empty());
    // Each handle taken from the bridge must have been given back; one left over would mean a
    // leaked reference.
    EXPECT_EQ(world.bridge.liveHandles(), 0);
    // A later player starts afresh with a new pool.
    world.AddPlayer(8, "Third");
    // The list keeps the earlier mixer too, so two entries mean exactly one new pool.
    EXPECT_EQ(world.mixers.size(), 2u);
    EXPECT_EQ(AudioPlayer::streams.size(), 8u);
}

TEST(AudioPlayer, LoadingANameTwiceKeepsTheFirstSoundAndLoadsOnce) {
    SoundPoolWorld world;
    world.AddPlayer();
    AudioPlayer::Load("click.mp3");
    const int first = AudioPlayer::dictionary.at("click.mp3").id;
    AudioPlayer::Load("click.mp3");
    AudioPlayer::Load("coin.mp3");
    EXPECT_EQ(AudioPlayer::dictionary.at("click.mp3").id, first);
    EXPECT_TRUE(AudioPlayer::dictionary.at("click.mp3").flag);
    // Three Load calls reach the mixer only twice, once per name, because a name already in the
    // dictionary is not loaded again.
    EXPECT_EQ(world.Calls(Op::Load).size(), 2u);
    EXPECT_NE(AudioPlayer::dictionary.at("coin.mp3").id, first);
}

TEST(AudioPlayer, ASoundThatCannotBeOpenedOrDecodedLogsItsNameAndStaysUnloaded) {
    SoundPoolWorld world;
    // Four bytes that are no sound: the file opens, but decoding fails.
    soundfiles::Write(world.assets() / "broken.mp3", {0, 1, 2, 3});
    world.AddPlayer();
    // Three ways to fail: no such file, a file that cannot be decoded, and a path that leads out
    // of the asset folder.
    for (const std::string name : {"missing.mp3", "broken.mp3", "../outside.mp3"}) {
        LogCapture log;
        AudioPlayer::Load(name);
        // The space after the name is part of the text searched for, so the line must contain the
        // complete name.
        EXPECT_EQ(log.Count(LogLevel::Error, "AudioPlayer Load " + name + " "), 1) << name;
        EXPECT_FALSE(AudioPlayer::dictionary.contains(name)) << name;
        // Playing it only stops the channel.
        AudioPlayer::Play(0, name);
    }
    EXPECT_TRUE(world.Calls(Op::Play).empty());
}

TEST(AudioPlayer, AFilePathLoadsWhenItIsNoStreamingAsset) {
    SoundPoolWorld world;
    soundfiles::Write(world.dir.path() / "downloads" / "extra.wav", soundfiles::Wav());
    world.AddPlayer();
    const std::string path = (world.dir.path() / "downloads" / "extra.wav").string();
    // With false the string is taken as a file path, and the dictionary key is that full path, not
    // the bare file name.
    AudioPlayer::Load(path, false);
    ASSERT_TRUE(AudioPlayer::dictionary.contains(path));
    AudioPlayer::Load("extra.wav", true); // not an asset
    EXPECT_FALSE(AudioPlayer::dictionary.contains("extra.wav"));
}

TEST(AudioPlayer, PlayingOnABusyChannelStopsItsStreamFirstAndAnUnloadedNameOnlyStops) {
    SoundPoolWorld world;
    world.AddPlayer();
    AudioPlayer::Load("click.mp3");
    AudioPlayer::Load("coin.mp3");
    AudioPlayer::Play(2, "click.mp3");
    const int firstStream = AudioPlayer::streams[2].id;
    // An id of 0 marks a silent channel, so the check below for a different id needs a real stream
    // here.
    ASSERT_NE(firstStream, 0);
    AudioPlayer::Play(2, "coin.mp3", 1.0f, true, 1.5f);
    ASSERT_EQ(world.Calls(Op::Halt).size(), 1u);
    const auto plays = world.Calls(Op::Play);
    ASSERT_EQ(plays.size(), 2u);
    // The halted voice must be the one from the first play; halting the new stream would leave
    // both the count and the channel looking plausible.
    EXPECT_EQ(world.Calls(Op::Halt)[0].voice, plays[0].voice);
    // SoundPool uses -1 for endless looping, which is what the true argument asks for.
    EXPECT_EQ(plays[1].loops, -1);
    EXPECT_FLOAT_EQ(plays[1].rate, 1.5f);
    EXPECT_NE(AudioPlayer::streams[2].id, firstStream);

    // The stop comes before the name is looked up: the second halt happens, no third play follows,
    // and the channel's id returns to 0.
    AudioPlayer::Play(2, "never-loaded.mp3");
    EXPECT_EQ(world.Calls(Op::Halt).size(), 2u);
    EXPECT_EQ(world.Calls(Op::Play).size(), 2u);
    EXPECT_EQ(AudioPlayer::streams[2].id, 0);
    // Stopping a silent channel asks nothing of the pool.
    AudioPlayer::Stop(2);
    EXPECT_EQ(world.Calls(Op::Halt).size(), 2u);
}

TEST(AudioPlayer, EveryPlayIsAtTheStoredEffectVolumeReadAtThatPlay) {
    SoundPoolWorld world;
    world.AddPlayer();
    AudioPlayer::Load("click.mp3");
    AudioPlayer::Play(0, "click.mp3", 0.2f); // the volume argument does not change the loudness
    // Changed between the two plays: the first must have used the full volume of 1, despite its
    // argument of 0.2, and the second uses 0.25 on both sides.
    SoundData::SetSFXVolume(0.25f);
    AudioPlayer::Play(1, "click.mp3");
    const auto plays = world.Calls(Op::Play);
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_FLOAT_EQ(plays[0].left, 1.0f);
    EXPECT_FLOAT_EQ(plays[0].right, 1.0f);
    EXPECT_FLOAT_EQ(plays[1].left, 0.25f);
    EXPECT_FLOAT_EQ(plays[1].right, 0.25f);
    EXPECT_TRUE(world.Calls(Op::Halt).empty()); // the first stream plays on as it began
}

TEST(AudioPlayer, AChannelOutsideTheArrayIsIgnoredWithAnErrorLine) {
    SoundPoolWorld world;
    AudioPlayer& player = world.AddPlayer(4);
    AudioPlayer::Load("click.mp3");
    // The bounds come from the array, not from this field. Channels 4 and 9 are below 10 but still
    // outside the four entries, so trusting the field would read past the end.
    player.numChannels = 10; // changed after the array was made
    for (int channel : {4, 9, -1, 1000}) {
        LogCapture log;
        AudioPlayer::Play(channel, "click.mp3");
        AudioPlayer::Stop(channel);
        // Two lines per channel, one from Play and one from Stop.
        EXPECT_EQ(log.Count(LogLevel::Error, "channel " + std::to_string(channel) + " is outside 0..3"), 2) << channel;
    }
    EXPECT_EQ(AudioPlayer::streams.size(), 4u);
    EXPECT_TRUE(world.Calls(Op::Play).empty());
    // The last valid index still works, so the bound is not one too strict.
    AudioPlayer::Play(3, "click.mp3");
    EXPECT_EQ(world.Calls(Op::Play).size(), 1u);
}

TEST(AudioPlayer, PauseAndResumeComeInPairsAndResumeWithSoundOffStopsEveryChannel) {
    // Steps: 'p' Pause, 'r' Resume, 'm' sound switched off. Two channels play before the steps.
    struct Case {
        const char* steps;
        int pauses, resumes, halts;
        bool pausedAfter;
    };
    // In "pprr" the second p and the second r do nothing, so each count is 1. In "mpr" switching
    // the sound off halts nothing by itself; p pauses the pool, and r then halts the two playing
    // channels instead of resuming. In "mr" nothing was paused, so r has no effect even with the
    // sound off.
    const Case cases[] = {
        {"r", 0, 0, 0, false},   {"p", 1, 0, 0, true},     {"pp", 1, 0, 0, true},    {"pr", 1, 1, 0, false},
        {"prr", 1, 1, 0, false}, {"pprr", 1, 1, 0, false}, {"prpr", 2, 2, 0, false}, {"mpr", 1, 0, 2, false},
        {"pmr", 1, 0, 2, false}, {"mr", 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        // A new world per case, so that neither the pause flag nor the sound switch carries over
        // from the case before.
        SoundPoolWorld world;
        world.AddPlayer();
        AudioPlayer::Load("click.mp3");
        AudioPlayer::Play(0, "click.mp3");
        // The second channel loops and is not next to the first, so two halts show that the whole
        // array is walked.
        AudioPlayer::Play(5, "click.mp3", 1.0f, true);
        for (const char* s = c.steps; *s; ++s) {
            if (*s == 'p') {
                AudioPlayer::Pause();
            } else if (*s == 'r') {
                AudioPlayer::Resume();
            } else {
                AudioPlayer::SetSound(false);
            }
        }
        EXPECT_EQ(world.Calls(Op::PauseAll).size(), static_cast<std::size_t>(c.pauses)) << c.steps;
        EXPECT_EQ(world.Calls(Op::ResumeAll).size(), static_cast<std::size_t>(c.resumes)) << c.steps;
        EXPECT_EQ(world.Calls(Op::Halt).size(), static_cast<std::size_t>(c.halts)) << c.steps;
        EXPECT_EQ(AudioPlayer::paused, c.pausedAfter) << c.steps;
        // The sound setting is off exactly when the steps contain an 'm'; pausing and resuming do
        // not touch it.
        EXPECT_EQ(AudioPlayer::GetSound(), std::string(c.steps).find('m') == std::string::npos) << c.steps;
    }
}

TEST(AudioPlayer, UnloadingFreesALoadedSoundAndIgnoresAnUnknownName) {
    SoundPoolWorld world;
    world.AddPlayer();
    // Called before anything is loaded, so the name is unknown and nothing may be freed.
    AudioPlayer::UnLoad("click.mp3");
    EXPECT_TRUE(world.Calls(Op::Free).empty());
    AudioPlayer::Load("click.mp3");
    AudioPlayer::UnLoad("click.mp3");
    EXPECT_EQ(world.Calls(Op::Free).size(), 1u);
    EXPECT_FALSE(AudioPlayer::dictionary.contains("click.mp3"));
    // Loading again gives a new sound.
    AudioPlayer::Load("click.mp3");
    // The second load reaches the mixer only because unloading removed the dictionary entry; a
    // leftover entry would make Load skip it.
    EXPECT_EQ(world.Calls(Op::Load).size(), 2u);
}

TEST(AudioPlayer, WithTheAssetsInTheExpansionFileSoundsComeFromItsAssetsFolder) {
    // The asset folder has no click: it can only come from the zip.
    SoundPoolWorld world({"coin.mp3"});
    // The file name carries the version and the package, so it has to match the running app's
    // values to be found.
    const auto file =
        world.obb() / ("main." + std::to_string(SoundPoolWorld::VERSION) + "." + SoundPoolWorld::PACKAGE + ".obb");
    // The click lies under assets/ and the coin at the zip's root, which shows that only the
    // folder is searched.
    ASSERT_TRUE(soundfiles::WriteZip(file, {{"assets/click.mp3", soundfiles::Wav()}, {"coin.mp3", soundfiles::Wav()}}));
    // Must be set before the player is added, since the player decides at its start whether an
    // expansion file is in use.
    SoundPoolWorld::SetStreamingAssets("jar:file://" + file.string() + "!/assets");
    LogCapture log;
    world.AddPlayer();
    EXPECT_TRUE(AudioPlayer::hasObb);
    AudioPlayer::Load("click.mp3");
    EXPECT_TRUE(AudioPlayer::dictionary.contains("click.mp3"));
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    // Outside the zip's assets folder there is nothing, even where the asset folder has the file.
    AudioPlayer::Load("coin.mp3");
    EXPECT_FALSE(AudioPlayer::dictionary.contains("coin.mp3"));
    EXPECT_EQ(log.Count(LogLevel::Error, "AudioPlayer Load coin.mp3 "), 1);
}

TEST(AudioPlayer, WithoutTheExpansionFileEveryLoadFailsWithALine) {
    SoundPoolWorld world;
    SoundPoolWorld::SetStreamingAssets("jar:file:///nowhere/main.5.test.app.obb!/assets");
    LogCapture log;
    world.AddPlayer();
    // Reported once when the player starts, before any sound is requested.
    EXPECT_EQ(log.Count(LogLevel::Error, "no expansion file for version 5 of test.app"), 1);
    // Other tests load this name from the default asset folder; here there is no falling back to
    // it.
    AudioPlayer::Load("click.mp3");
    EXPECT_EQ(log.Count(LogLevel::Error, "AudioPlayer Load click.mp3 "), 1);
    EXPECT_TRUE(AudioPlayer::dictionary.empty());
}

TEST(AudioPlayer, WithoutABridgeThereIsNoPoolAndEveryOperationReturnsAtOnce) {
    SoundPoolWorld world({"click.mp3"}, /*withBridge=*/false);
    LogCapture log;
    AudioPlayer& player = world.AddPlayer();
    EXPECT_EQ(log.Count(LogLevel::Error, "no platform bridge"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "android.media.SoundPool == null"), 1);
    EXPECT_FALSE(AudioPlayer::androidSoundPool);
    // Drops the two start-up lines, so the final count covers only the operations that follow.
    log.Clear();
    AudioPlayer::Load("click.mp3");
    AudioPlayer::Play(0, "click.mp3");
    // Channel 99 would normally be reported as out of range. No line appears, so the missing pool
    // is noticed before the channel is checked.
    AudioPlayer::Play(99, "click.mp3");
    AudioPlayer::Stop(0);
    AudioPlayer::Pause();
    AudioPlayer::Resume();
    AudioPlayer::UnLoad("click.mp3");
    EXPECT_TRUE(AudioPlayer::dictionary.empty());
    // Pause returns before setting its flag, so a player without a pool does not end up marked as
    // paused.
    EXPECT_FALSE(AudioPlayer::paused);
    EXPECT_EQ(log.lines().size(), 0u);
    EXPECT_TRUE(world.mixers.empty());
    player.Destroy();
}

TEST(AudioPlayer, APoolThePlatformRefusesLogsAndLeavesThePlayerSilent) {
    SoundPoolWorld world;
    LogCapture log;
    // Android's SoundPool builder accepts only a positive number of streams, so 0 makes it throw
    // while the pool is being set up.
    world.AddPlayer(0); // no stream allowed
    EXPECT_EQ(log.Count(LogLevel::Error, "Strictly positive value"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "android.media.SoundPool == null"), 1);
    EXPECT_FALSE(AudioPlayer::androidSoundPool);
    // The failure comes halfway through, when builder objects already exist, and their handles
    // must be released on that path as well.
    EXPECT_EQ(world.bridge.liveHandles(), 0); // the builders went
    AudioPlayer::Play(0, "click.mp3");
}

TEST(AudioPlayer, TheOlderConstructorMakesAPoolToo) {
    SoundPoolWorld world;
    AudioPlayer& player = world.AddPlayer(3);
    // This releases the pool the player made at its start, so the one found below can only come
    // from InitSoundPoolNormal.
    player.Destroy();
    player.InitSoundPoolNormal();
    EXPECT_TRUE(AudioPlayer::androidSoundPool);
    EXPECT_EQ(world.mixer().voices(), 3);
}

TEST(PathHelper, PathsAndUrlsAreBuiltFromThePlatformsFolders) {
    AppInfo::SetPaths({.dataPath = "/apps/game.apk",
                       .persistentDataPath = "/data/files",
                       .temporaryCachePath = "/data/cache",
                       .streamingAssetsPath = ""});
    EXPECT_EQ(PathHelper::GetLocalPath("a.json"), "/data/files/a.json");
    EXPECT_EQ(PathHelper::GetTempPath("b.bin"), "/data/cache/b.bin");
    // The prefix has two slashes and the absolute path adds the third.
    EXPECT_EQ(PathHelper::loadUrl("/x/y.png"), "file:///x/y.png");
    // Built from the package path in dataPath: the part after the exclamation mark is the folder
    // inside the archive.
    EXPECT_EQ(PathHelper::StreamingURL(), "jar:file:///apps/game.apk!/assets/");
    // The paths are global, so they are cleared for the tests that run afterwards.
    AppInfo::SetPaths({});
}
