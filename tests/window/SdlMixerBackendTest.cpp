/*
 * Plays emitters through the SDL mixer on SDL's dummy driver and checks the result with the
 * mixer's own calls. The fixture opens the backend, hands it to an AudioSystem that it adds to the
 * world's engine, and writes a tone to play. Play, Pause and Stop show on the channel at once,
 * while a changed volume or position is checked after a world frame. Panning is measured by
 * Listen, which sums what the device is sent on each side. The last test stands apart: it opens
 * the backend through ALSA and checks that nothing reaches stderr.
 */
#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <tuple>
#include <utility>

#include "engine/audio/AudioEmitter.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/sdl/SdlMixerBackend.h"
#include "engine/core/SceneObject.h"
#include "support/TempDir.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

// A second of a 440 Hz tone, 22.05 kHz mono 16-bit: the mixer converts it to the device's format.
void WriteTone(const std::string& path) {
    constexpr std::uint32_t rate = 22050;
    constexpr std::uint32_t samples = rate;
    std::ofstream out(path, std::ios::binary);
    // Writes the bytes in the machine's own order; WAV numbers are little-endian, so this relies
    // on a little-endian machine.
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The size counts what follows these first 8 bytes: 36 bytes of headers and 44100 of samples,
    // 44136 in all.
    u32(36 + samples * 2);
    out.write("WAVEfmt ", 8);
    // The 16 bytes of the format block, in their fixed order: PCM, one channel, the sample rate,
    // bytes per second, bytes per sample frame, bits per sample.
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(samples * 2);
    for (std::uint32_t i = 0; i < samples; ++i) {
        const double t = static_cast<double>(i) / rate;
        // Goes through the signed type first, because converting a negative double straight to an
        // unsigned integer is undefined.
        u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(8000.0 * std::sin(2.0 * M_PI * 440.0 * t))));
    }
}

class SdlMixerBackendTest : public ::testing::Test {
protected:
    // Runs in the constructor's initializer list, before the audio system exists. The driver has
    // to be chosen before the backend opens the device. An EXPECT is used because an ASSERT cannot
    // stand in a function that returns a value.
    static std::unique_ptr<AudioBackend> OpenBackend() {
        setenv("SDL_AUDIODRIVER", "dummy", 1); // no sound card here
        std::string error;
        auto backend = SdlMixerBackend::Create(&error);
        EXPECT_NE(backend, nullptr) << error;
        return backend;
    }

    SdlMixerBackendTest() : audio(OpenBackend()) {
        world.engine.AddSystem(audio);
        WriteTone(tone);
    }
    // The listener's pause and volume are static and outlive the fixture, so a test that changed
    // them would affect the next one.
    ~SdlMixerBackendTest() override {
        AudioListener::SetPause(false);
        AudioListener::volume = 1.0f;
    }

    SdlMixerBackend& mixer() { return static_cast<SdlMixerBackend&>(audio.backend()); }

    AudioEmitter& Emitter(const std::string& path, const std::string& name = "speaker") {
        auto& e = CreateObject(name).AddComponent<AudioEmitter>();
        e.clip = AudioClip::Load(path);
        return e;
    }

    TestWorld world;
    AudioSystem audio;
    TempDir dir;
    // Built from dir, so it has to be declared after it.
    std::string tone = (dir.path() / "tone.wav").string();
};

} // namespace

TEST_F(SdlMixerBackendTest, EmitterDrivesItsChannelThroughPauseVolumeAndStop) {
    // Confirms the type that mixer() takes for granted in its static cast.
    ASSERT_NE(dynamic_cast<SdlMixerBackend*>(&audio.backend()), nullptr);
    AudioEmitter& e = Emitter(tone);
    e.volume = 0.5f;
    e.loop = true;
    e.Play();
    const int channel = mixer().ChannelOf(e);
    ASSERT_GE(channel, 0);
    EXPECT_EQ(Mix_Playing(channel), 1);
    // Half of the mixer's maximum of 128. A volume of -1 asks for the current value without
    // changing it.
    EXPECT_EQ(Mix_Volume(channel, -1), 64);

    e.volume = 1.0f;
    world.Frame();
    EXPECT_EQ(Mix_Volume(channel, -1), MIX_MAX_VOLUME) << "volume changes reach the channel";

    e.Pause();
    EXPECT_EQ(Mix_Paused(channel), 1);
    e.UnPause();
    EXPECT_EQ(Mix_Paused(channel), 0);

    e.Stop();
    EXPECT_EQ(Mix_Playing(channel), 0);
    EXPECT_EQ(mixer().ChannelOf(e), -1);
    EXPECT_EQ(mixer().channelsInUse(), 0);
}

TEST_F(SdlMixerBackendTest, ListenerPauseHoldsEveryChannelButKeepsAnEmittersOwnPause) {
    AudioEmitter& a = Emitter(tone, "a");
    AudioEmitter& b = Emitter(tone, "b");
    a.loop = b.loop = true;
    a.Play();
    b.Play();
    b.Pause();
    AudioListener::SetPause(true);
    // Started while the listener is paused, so it has to be held from its first moment.
    AudioEmitter& late = Emitter(tone, "late");
    late.Play();
    for (const AudioEmitter* e : {&a, &b, &late}) {
        EXPECT_EQ(Mix_Paused(mixer().ChannelOf(*e)), 1) << e->sceneObject().name;
    }
    // Lifts b's own pause while the listener's stays. It is then paused again, so that the last
    // check can tell the two kinds of pause apart.
    b.UnPause();
    EXPECT_EQ(Mix_Paused(mixer().ChannelOf(b)), 1) << "the listener still holds it";
    b.Pause();

    AudioListener::SetPause(false);
    EXPECT_EQ(Mix_Paused(mixer().ChannelOf(a)), 0);
    EXPECT_EQ(Mix_Paused(mixer().ChannelOf(late)), 0) << "started under the pause, goes on after it";
    EXPECT_EQ(Mix_Paused(mixer().ChannelOf(b)), 1) << "paused on its own";
}

TEST_F(SdlMixerBackendTest, ChannelsAreReusedGrownAndFreedOnStopAndDestroy) {
    // Looping throughout, so no channel runs out on its own while the test looks.
    AudioEmitter& e = Emitter(tone);
    e.loop = true;
    for (int i = 0; i < 50; ++i) {
        e.Play(); // a restart keeps one channel
    }
    EXPECT_EQ(mixer().channelsInUse(), 1);
    const int first = mixer().ChannelOf(e);
    e.Stop();
    e.Play();
    EXPECT_EQ(mixer().ChannelOf(e), first) << "a freed channel is handed out again";

    std::vector<AudioEmitter*> crowd;
    for (int i = 0; i < 40; ++i) {
        crowd.push_back(&Emitter(tone, "crowd"));
        crowd.back()->loop = true;
        crowd.back()->Play();
    }
    // The crowd of 40 and the first emitter, which is still looping.
    EXPECT_EQ(mixer().channelsInUse(), 41);
    EXPECT_GE(mixer().channelsAllocated(), 41);
    EXPECT_EQ(Mix_Playing(-1), 41);

    for (AudioEmitter* c : crowd) {
        Destroy(c->sceneObject());
    }
    world.Frame();
    EXPECT_EQ(mixer().channelsInUse(), 1) << "a destroyed emitter lets its channel go";
    EXPECT_EQ(Mix_Playing(-1), 1);
}

// What the device is sent, summed per side (the default format is signed 16-bit stereo).
struct SideLevels {
    // The mixer calls Take on its audio thread while Listen polls from the test's thread, hence
    // the atomics.
    std::atomic<double> left{0.0}, right{0.0};
    std::atomic<int> buffers{0};
    static void Take(void* self, Uint8* stream, int bytes) {
        auto& levels = *static_cast<SideLevels*>(self);
        const auto* samples = reinterpret_cast<const Sint16*>(stream);
        double l = 0.0, r = 0.0;
        for (int i = 0; i + 1 < bytes / 2; i += 2) {
            l += std::abs(samples[i]);
            r += std::abs(samples[i + 1]);
        }
        // A separate load and store is enough here, since just the audio thread writes the sums.
        levels.left = levels.left + l;
        levels.right = levels.right + r;
        // Counted last, so that once Listen sees four buffers their sums are already in.
        ++levels.buffers;
    }
};

// The device's sides for a few buffers of what plays now; waits on the mixer's own thread.
std::pair<double, double> Listen() {
    SideLevels levels;
    Mix_SetPostMix(&SideLevels::Take, &levels);
    // Gives up after about three seconds. If no buffer came, both sums are 0, which the first
    // check on the right side reports.
    for (int waited = 0; levels.buffers < 4 && waited < 3000; waited += 5) {
        SDL_Delay(5);
    }
    // The hook points at a local, so it has to be removed before this function returns.
    Mix_SetPostMix(nullptr, nullptr);
    return {levels.left, levels.right};
}

TEST_F(SdlMixerBackendTest, APositionalVoiceIsPannedOnItsChannelAndAReusedChannelStartsCentred) {
    AudioListener& ears = CreateObject("ears").AddComponent<AudioListener>();
    AudioEmitter& voice = Emitter(tone, "voice");
    voice.loop = true;
    voice.positional = true;
    voice.transform().SetPosition(ears.transform().position() + glm::vec3(0.5f, 0.0f, 0.0f)); // hard right
    voice.Play();
    const int channel = mixer().ChannelOf(voice);
    auto [left, right] = Listen();
    ASSERT_GT(right, 0.0) << "the dummy device was never fed";
    EXPECT_LT(left, right * 0.01) << "nothing on the left";

    voice.transform().SetPosition(ears.transform().position() - glm::vec3(0.5f, 0.0f, 0.0f));
    world.Frame();
    std::tie(left, right) = Listen();
    EXPECT_LT(right, left * 0.01) << "moved to the left";

    voice.Stop();
    AudioEmitter& music = Emitter(tone, "music");
    music.loop = true;
    music.Play();
    // The check for a leftover pan means something only if the music got the voice's old channel.
    ASSERT_EQ(mixer().ChannelOf(music), channel) << "the same channel again";
    std::tie(left, right) = Listen();
    EXPECT_NEAR(left / right, 1.0, 0.05) << "no pan left over from the voice";
}

TEST_F(SdlMixerBackendTest, MissingFileWarnsOnceAndPlaysNothing) {
    Log::MuteStderr(true);
    LogCapture log;
    AudioEmitter& e = Emitter((dir.path() / "missing.wav").string());
    e.Play();
    e.Play();
    world.Frame();
    e.Stop();
    AudioEmitter& coded = Emitter(tone);
    // A clip put together in code, not loaded from a file, takes no channel either.
    coded.clip = std::make_shared<AudioClip>(AudioClip{"made in code", 1.0f});
    coded.Play();
    EXPECT_EQ(log.Count(LogLevel::Warning, "missing.wav"), 1);
    EXPECT_EQ(mixer().channelsInUse(), 0);
    // Muting is global, so it is lifted again for the tests that follow.
    Log::MuteStderr(false);
}

TEST(SdlMixerBackendOpen, ASoundLibraryThatFindsNoDeviceAddsNothingToStderr) {
    // Through ALSA, the driver a desktop without sound ends up trying; the dummy driver never fails.
    bool hasAlsa = false;
    for (int i = 0; i < SDL_GetNumAudioDrivers(); ++i) {
        hasAlsa = hasAlsa || std::string(SDL_GetAudioDriver(i)) == "alsa";
    }
    if (!hasAlsa) {
        GTEST_SKIP() << "SDL has no ALSA driver here";
    }
    setenv("SDL_AUDIODRIVER", "alsa", 1);
    // Captures just the opening, so the output checked is what the library and the backend print
    // there.
    testing::internal::CaptureStderr();
    std::string error;
    auto backend = SdlMixerBackend::Create(&error);
    const std::string printed = testing::internal::GetCapturedStderr();
    unsetenv("SDL_AUDIODRIVER");
    // Both outcomes are valid: a machine with sound opens a device, one without gets a null
    // backend and a reason. Either way stderr has to stay empty.
    if (backend) {
        backend.reset();
        EXPECT_EQ(printed, "") << "opened a real device, quietly";
        return;
    }
    EXPECT_EQ(printed, "") << "the caller's own warning is the only line";
    EXPECT_FALSE(error.empty()) << "the reason still comes back";
}
