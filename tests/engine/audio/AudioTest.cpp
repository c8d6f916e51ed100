#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>

#include "engine/audio/AudioEmitter.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "support/TempDir.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

struct Calls {
    int starts = 0;
    int stops = 0;
    std::vector<bool> allPaused;
    float lastVolume = -1.0f;
};

class RecordingBackend : public AudioBackend {
public:
    explicit RecordingBackend(Calls& calls) : _calls(calls) {}
    void Start(const AudioEmitter&) override { ++_calls.starts; }
    void Stop(const AudioEmitter&) override { ++_calls.stops; }
    void SetPaused(const AudioEmitter&, bool) override {}
    void SetVolume(const AudioEmitter&, float v) override { _calls.lastVolume = v; }
    void SetAllPaused(bool paused) override { _calls.allPaused.push_back(paused); }

private:
    Calls& _calls;
};

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override { world.engine.AddSystem(audio); }
    void TearDown() override {
        AudioListener::SetPause(false);
        AudioListener::volume = 1.0f;
    }

    AudioEmitter& Emitter(float length = 1.0f, bool loop = false) {
        auto& e = CreateObject("speaker").AddComponent<AudioEmitter>();
        e.clip = std::make_shared<AudioClip>(AudioClip{"beep", length});
        e.loop = loop;
        return e;
    }

    TestWorld world;
    Calls calls;
    AudioSystem audio{std::make_unique<RecordingBackend>(calls)};
};

} // namespace

TEST_F(AudioTest, PlaybackRunsOnRealTimeUntilStoppedOrTheClipEnds) {
    AudioEmitter& once = Emitter(1.0f);
    AudioEmitter& looped = Emitter(1.0f, true);
    once.Play();
    looped.Play();
    Time::SetTimeScale(0.0f); // a paused game still plays its sounds
    world.Step(0.5f);
    EXPECT_TRUE(once.isPlaying());
    EXPECT_NEAR(once.time(), 0.5f, 0.02f);

    once.Pause();
    world.Step(0.25f);
    EXPECT_FALSE(once.isPlaying());
    once.UnPause();
    EXPECT_NEAR(once.time(), 0.5f, 0.02f);

    world.Step(0.6f);
    EXPECT_FALSE(once.isPlaying()) << "ends with its clip";
    EXPECT_EQ(once.time(), 0.0f);
    EXPECT_TRUE(looped.isPlaying());
    EXPECT_NEAR(looped.time(), 0.35f, 0.03f) << "wraps round";

    looped.Stop();
    EXPECT_FALSE(looped.isPlaying());
    EXPECT_EQ(looped.time(), 0.0f);
    EXPECT_EQ(calls.starts, 2);
    EXPECT_EQ(calls.stops, 2);
}

TEST_F(AudioTest, OnlyActiveEnabledEmittersPlay) {
    AudioEmitter& e = Emitter();
    e.SetEnabled(false);
    e.Play();
    world.Frame();
    EXPECT_FALSE(e.isPlaying());
    EXPECT_EQ(calls.starts, 0);

    e.playOnAwake = true;
    e.SetEnabled(true);
    EXPECT_TRUE(e.isPlaying()) << "play on awake";
    e.sceneObject().SetActive(false);
    EXPECT_FALSE(e.isPlaying());
    EXPECT_EQ(calls.stops, 1);

    e.playOnAwake = false;
    e.sceneObject().SetActive(true);
    e.Play();
    world.Frame();
    e.mute = true;
    world.Frame();
    EXPECT_TRUE(e.isPlaying()) << "muted sound plays on";
    EXPECT_EQ(calls.lastVolume, 0.0f);
}

TEST_F(AudioTest, ListenerPauseHoldsEveryEmitterInPlace) {
    AudioEmitter& e = Emitter(2.0f);
    e.Play();
    world.Step(0.25f);
    AudioListener::SetPause(true);
    world.Step(1.0f);
    EXPECT_TRUE(e.isPlaying());
    EXPECT_NEAR(e.time(), 0.25f, 0.02f);
    AudioListener::SetPause(false);
    world.Step(0.25f);
    EXPECT_NEAR(e.time(), 0.5f, 0.02f);
    EXPECT_EQ(calls.allPaused, (std::vector<bool>{true, false}));
}

TEST(AudioClip, LengthFromTheWavHeaderElseOneSecondAndCachedByPath) {
    TempDir dir;
    const std::string wav = (dir.path() / "step.wav").string();
    {
        std::ofstream out(wav, std::ios::binary);
        auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
        auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
        const std::uint32_t dataBytes = 8000; // 0.5 s of 8 kHz mono 16-bit
        out.write("RIFF", 4);
        u32(4 + 8 + 16 + 8 + 4 + 8 + dataBytes);
        out.write("WAVE", 4);
        out.write("fmt ", 4);
        u32(16);
        u16(1);
        u16(1);
        u32(8000);
        u32(16000);
        u16(2);
        u16(16);
        out.write("LIST", 4); // a chunk to skip
        u32(4);
        out.write("INFO", 4);
        out.write("data", 4);
        u32(dataBytes);
        out.write(std::string(dataBytes, '\0').data(), dataBytes);
    }
    const auto clip = AudioClip::Load(wav);
    EXPECT_EQ(clip->name, "step");
    EXPECT_FLOAT_EQ(clip->length, 0.5f);
    EXPECT_EQ(AudioClip::Load(wav), clip);

    const auto missing = AudioClip::Load((dir.path() / "sfx" / "coin.ogg").string());
    EXPECT_EQ(missing->name, "coin");
    EXPECT_EQ(missing->length, 1.0f);
}
