// The desktop sound pool on SDL_mixer through SDL's dummy audio driver: its voices on channels of
// their own, halted by stop, paused and resumed apart from the emitters.
#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/audio/AudioEmitter.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/sdl/SdlMixerBackend.h"
#include "engine/audio/sdl/SdlPoolMixer.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/bridge/BridgeError.h"
#include "engine/platform/bridge/DesktopBridge.h"
#include "engine/platform/bridge/LocalRef.h"
#include "engine/platform/bridge/RegistryBridge.h"
#include "support/SoundFiles.h"
#include "support/TempDir.h"
#include "support/TestWorld.h"

using namespace engine;
using namespace engine::bridge;

namespace {

// Each test gets an SDL audio backend, a registry bridge and a SoundPool of four streams, built
// through the bridge as an Android caller would build it. The tests then ask SDL_mixer's channels
// directly what the calls did.
class SdlPoolMixerTest : public ::testing::Test {
protected:
    static std::unique_ptr<AudioBackend> OpenBackend() {
        // Set before the backend opens the device, as SDL reads the variable when it starts its
        // audio; the 1 replaces a value already in the environment.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::string error;
        auto backend = SdlMixerBackend::Create(&error);
        EXPECT_NE(backend, nullptr) << error;
        return backend;
    }

    // The backend opens in the initializer list, so the device is there before the pool asks for
    // its mixer.
    SdlPoolMixerTest() : audio(OpenBackend()) {
        world.engine.AddSystem(audio);
        // Long enough that nothing ends while the test looks.
        soundfiles::Write(dir.path() / "assets" / "tone.wav", soundfiles::Wav(5.0));
        soundfiles::Write(dir.path() / "assets" / "noise.mp3", {'n', 'o', 'p', 'e'});
        DesktopBridge::Settings settings;
        settings.assetFolders = {dir.path() / "assets"};
        // The bridge gets the ownership and the fixture keeps only a bare pointer, for asking
        // which channel a voice has. The lambda captures this, so it must not run after the
        // fixture is gone.
        settings.mixer = [this]() -> std::unique_ptr<PoolMixer> {
            auto mixer = std::make_unique<SdlPoolMixer>(device());
            poolMixer = mixer.get();
            return mixer;
        };
        DesktopBridge::Register(bridge, std::move(settings));
        LocalRef builder(bridge, bridge.NewObject("android.media.SoundPool$Builder"));
        bridge.CallVoid(builder.get(), "setMaxStreams", {4});
        pool = bridge.CallObject(builder.get(), "build");
        LocalRef activity(bridge, bridge.GetStaticObjectField(PlatformBridge::PLAYER_CLASS, "currentActivity"));
        assets = bridge.CallObject(activity.get(), "getAssets");
    }
    ~SdlPoolMixerTest() override {
        AudioListener::SetPause(false);
        bridge.Release(pool); // the pool's channels go back before the device closes
    }

    // The cast holds because OpenBackend makes no other kind of backend.
    SdlMixerBackend& device() { return static_cast<SdlMixerBackend&>(audio.backend()); }

    // The descriptor's local reference ends with this method; the id it returns is what play
    // takes.
    int Load(const std::string& name) {
        LocalRef fd(bridge, bridge.CallObject(assets, "openFd", {name}));
        return bridge.CallInt(pool, "load", {fd.get(), 1});
    }
    // One volume serves left and right; the default loop of -1 repeats without end, and the rate
    // of 1 keeps the pitch.
    int Play(int sound, float volume = 1.0f, int loop = -1) {
        return bridge.CallInt(pool, "play", {sound, volume, volume, 0, loop, 1.0f});
    }

    // Members go in reverse order: the bridge before the audio system, and that before the world
    // it was added to.
    TestWorld world;
    AudioSystem audio;
    TempDir dir;
    RegistryBridge bridge;
    SdlPoolMixer* poolMixer = nullptr;
    Handle pool;
    Handle assets;
};

} // namespace

TEST_F(SdlPoolMixerTest, StreamsPlayOnTheirOwnChannelsAtTheirVolumeAndStopHaltsThem) {
    ASSERT_NE(poolMixer, nullptr);
    const int sound = Load("tone.wav");
    ASSERT_NE(sound, 0);
    const int a = Play(sound, 0.5f);
    const int b = Play(sound);
    ASSERT_NE(a, 0);
    ASSERT_NE(b, 0);
    // ChannelOf takes a voice's index, not the stream id that play returned.
    const int channelA = poolMixer->ChannelOf(0);
    const int channelB = poolMixer->ChannelOf(1);
    EXPECT_EQ(Mix_Playing(channelA), 1);
    EXPECT_EQ(Mix_Playing(channelB), 1);
    // A volume of -1 only asks; 0.5 of SDL_mixer's full 128 is 64.
    EXPECT_EQ(Mix_Volume(channelA, -1), 64);

    // An emitter that plays now gets a channel of its own.
    auto& emitter = CreateObject("speaker").AddComponent<AudioEmitter>();
    emitter.clip = AudioClip::Load((dir.path() / "assets" / "tone.wav").string());
    emitter.loop = true;
    emitter.Play();
    const int emitterChannel = device().ChannelOf(emitter);
    ASSERT_GE(emitterChannel, 0);
    // The two idle voices count too: the emitter must not take their channels even while they are
    // silent.
    for (int v = 0; v < 4; ++v) {
        EXPECT_NE(poolMixer->ChannelOf(v), emitterChannel) << v;
    }

    bridge.CallVoid(pool, "stop", {a});
    EXPECT_EQ(Mix_Playing(channelA), 0);
    EXPECT_EQ(Mix_Playing(channelB), 1);
    EXPECT_EQ(Mix_Playing(emitterChannel), 1);
}

TEST_F(SdlPoolMixerTest, ThePoolsPauseAndTheListenersPauseKeepApart) {
    const int sound = Load("tone.wav");
    Play(sound);
    const int poolChannel = poolMixer->ChannelOf(0);
    auto& emitter = CreateObject("speaker").AddComponent<AudioEmitter>();
    emitter.clip = AudioClip::Load((dir.path() / "assets" / "tone.wav").string());
    emitter.loop = true;
    emitter.Play();
    const int emitterChannel = device().ChannelOf(emitter);

    bridge.CallVoid(pool, "autoPause");
    EXPECT_EQ(Mix_Paused(poolChannel), 1);
    EXPECT_EQ(Mix_Paused(emitterChannel), 0);
    // The listener's pause and its end leave the pool paused.
    AudioListener::SetPause(true);
    EXPECT_EQ(Mix_Paused(emitterChannel), 1);
    AudioListener::SetPause(false);
    EXPECT_EQ(Mix_Paused(emitterChannel), 0);
    EXPECT_EQ(Mix_Paused(poolChannel), 1);
    bridge.CallVoid(pool, "autoResume");
    EXPECT_EQ(Mix_Paused(poolChannel), 0);
    // A paused channel also counts as playing, so only the check before this one proves that the
    // sound runs again.
    EXPECT_EQ(Mix_Playing(poolChannel), 1);
}

TEST_F(SdlPoolMixerTest, BytesTheMixerCannotDecodeFailTheLoad) {
    EXPECT_THROW(Load("noise.mp3"), BridgeError);
    // Id 1 shows that the failed load used up no id.
    EXPECT_EQ(Load("tone.wav"), 1);
}

TEST_F(SdlPoolMixerTest, ReleaseGivesTheChannelsBackAndAFullPoolReusesItsVoices) {
    const int sound = Load("tone.wav");
    // Two more plays than voices: the last two still get an id by taking over a voice, and the
    // count stays at four.
    for (int i = 0; i < 6; ++i) {
        EXPECT_NE(Play(sound), 0);
    }
    int playing = 0;
    for (int v = 0; v < 4; ++v) {
        playing += Mix_Playing(poolMixer->ChannelOf(v));
    }
    EXPECT_EQ(playing, 4);
    // Noted before the release, so the checks after it need not ask the pool mixer.
    std::vector<int> channels;
    for (int v = 0; v < 4; ++v) {
        channels.push_back(poolMixer->ChannelOf(v));
    }
    bridge.CallVoid(pool, "release");
    for (int c : channels) {
        EXPECT_EQ(Mix_Playing(c), 0) << c;
    }
    // The emitters may use them again.
    auto& emitter = CreateObject("speaker").AddComponent<AudioEmitter>();
    emitter.clip = AudioClip::Load((dir.path() / "assets" / "tone.wav").string());
    emitter.Play();
    EXPECT_NE(std::find(channels.begin(), channels.end(), device().ChannelOf(emitter)), channels.end());
}
