// Positional voices: pan and distance from the listener, and the cap that keeps a crowd from clipping.
#include <gtest/gtest.h>

#include <numeric>

#include "engine/audio/AudioEmitter.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/SceneObject.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

constexpr float REAR = AudioSystem::REAR_GAIN;

class PositionalAudio : public ::testing::Test {
protected:
    PositionalAudio() { world.engine.AddSystem(audio); }
    ~PositionalAudio() override { AudioListener::volume = 1.0f; }

    AudioEmitter& Voice(glm::vec3 position, float minDistance = 2.0f, const std::string& name = "voice") {
        SceneObject& o = CreateObject(name);
        o.transform().SetPosition(position);
        auto& e = o.AddComponent<AudioEmitter>();
        e.clip = std::make_shared<AudioClip>(AudioClip{"growl", 10.0f});
        e.loop = true;
        e.positional = true;
        e.minDistance = minDistance;
        e.maxDistance = 50.0f;
        return e;
    }
    const SilentAudioBackend::Voice& Heard(const AudioEmitter& e) {
        const SilentAudioBackend::Voice* v = silent().VoiceOf(e);
        EXPECT_NE(v, nullptr) << e.sceneObject().name << " is not playing";
        static const SilentAudioBackend::Voice none;
        return v ? *v : none;
    }
    SilentAudioBackend& silent() { return static_cast<SilentAudioBackend&>(audio.backend()); }

    TestWorld world;
    AudioSystem audio;
    // At the origin, facing +z (+x is its right).
    AudioListener& ears = CreateObject("ears").AddComponent<AudioListener>();
};

} // namespace

TEST_F(PositionalAudio, AVoicePansToItsSideAndFallsOffWithDistance) {
    const struct {
        const char* what;
        glm::vec3 position;
        float yaw; // of the listener, degrees about +y
        float pan;
        float volume;
    } cases[] = {
        {"right", {4, 0, 0}, 0, 1.0f, 0.5f * (1.0f + REAR) / 2.0f},
        {"left", {-4, 0, 0}, 0, -1.0f, 0.5f * (1.0f + REAR) / 2.0f},
        {"ahead, near", {0, 0, 1}, 0, 0.0f, 1.0f},
        {"ahead at the full-volume distance", {0, 0, 2}, 0, 0.0f, 1.0f},
        {"ahead, four times as far", {0, 0, 8}, 0, 0.0f, 0.25f},
        {"behind", {0, 0, -8}, 0, 0.0f, 0.25f * REAR},
        {"ahead right", {3, 0, 4}, 0, 0.6f, 0.4f * (1.0f - (1.0f - REAR) * 0.1f)},
        {"beyond the maximum", {0, 0, 60}, 0, 0.0f, 0.0f},
        {"on the listener", {0, 0, 0}, 0, 0.0f, 1.0f},
        {"to the right of a listener turned right is ahead", {4, 0, 0}, 90, 0.0f, 0.5f},
        {"ahead of a listener turned right is on its left", {0, 0, 4}, 90, -1.0f, 0.5f * (1.0f + REAR) / 2.0f},
    };
    for (const auto& c : cases) {
        ears.transform().SetEulerAngles({0.0f, c.yaw, 0.0f});
        AudioEmitter& e = Voice(c.position);
        e.Play();
        EXPECT_NEAR(Heard(e).pan, c.pan, 1e-4f) << c.what << ": at the start";
        EXPECT_NEAR(Heard(e).volume, c.volume, 1e-4f) << c.what << ": at the start";
        world.Frame();
        EXPECT_NEAR(Heard(e).pan, c.pan, 1e-4f) << c.what;
        EXPECT_NEAR(Heard(e).volume, c.volume, 1e-4f) << c.what;
        e.Stop();
    }
}

TEST_F(PositionalAudio, TheMixFollowsMovesAndTheEffectsVolume) {
    AudioEmitter& e = Voice({0, 0, 2});
    e.Play();
    world.Frame();
    e.transform().SetPosition({-4, 0, 0});
    e.volume = 0.5f;
    world.Frame();
    EXPECT_NEAR(Heard(e).pan, -1.0f, 1e-4f);
    EXPECT_NEAR(Heard(e).volume, 0.5f * 0.5f * (1.0f + REAR) / 2.0f, 1e-4f);
    ears.transform().SetEulerAngles({0.0f, 180.0f, 0.0f});
    world.Frame();
    EXPECT_NEAR(Heard(e).pan, 1.0f, 1e-4f) << "turning round swaps the sides";
}

TEST_F(PositionalAudio, ACrowdOfNearVoicesNeverAddsUpToMoreThanOneVoice) {
    const struct {
        const char* what;
        std::vector<glm::vec3> positions;
        float total;
    } cases[] = {
        {"one voice", {{0, 0, 1}}, 1.0f},
        {"two far voices fit", {{0, 0, 8}, {0, 0, 8}}, 0.5f},
        {"two near", {{0, 0, 1}, {1, 0, 0}}, 1.0f},
        {"five near", {{0, 0, 1}, {0, 0, 1}, {0, 0, 1.5f}, {0.5f, 0, 0}, {0, 0, 0}}, 1.0f},
    };
    for (const auto& c : cases) {
        std::vector<AudioEmitter*> voices;
        for (const glm::vec3& p : c.positions) {
            voices.push_back(&Voice(p));
            voices.back()->Play();
            float sum = 0.0f;
            for (const AudioEmitter* v : voices) {
                sum += Heard(*v).volume;
            }
            EXPECT_LE(sum, 1.0f + 1e-5f) << c.what << ": as each one joins";
        }
        world.Frame();
        float sum = 0.0f;
        for (const AudioEmitter* v : voices) {
            sum += Heard(*v).volume;
        }
        EXPECT_NEAR(sum, c.total, 1e-4f) << c.what;
        for (AudioEmitter* v : voices) {
            v->Stop();
        }
    }
}

TEST_F(PositionalAudio, TheCapCountsOnlyPositionalVoicesThatAreHeard) {
    AudioEmitter& a = Voice({0, 0, 1}, 2.0f, "a");
    AudioEmitter& b = Voice({0, 0, 1}, 2.0f, "b");
    AudioEmitter& music = Voice({0, 0, 1}, 2.0f, "music");
    music.positional = false;
    for (AudioEmitter* e : {&a, &b, &music}) {
        e->Play();
    }
    world.Frame();
    EXPECT_NEAR(Heard(a).volume, 0.5f, 1e-4f);
    EXPECT_NEAR(Heard(music).volume, 1.0f, 1e-4f) << "a voice that is not positional is left alone";
    EXPECT_EQ(Heard(music).pan, 0.0f);

    b.Pause();
    world.Frame();
    EXPECT_NEAR(Heard(a).volume, 1.0f, 1e-4f) << "a paused voice takes no share";
    b.UnPause();
    b.mute = true;
    world.Frame();
    EXPECT_NEAR(Heard(a).volume, 1.0f, 1e-4f) << "nor does a muted one";
    b.Stop();
    b.mute = false;
    world.Frame();
    EXPECT_NEAR(Heard(a).volume, 1.0f, 1e-4f);
}

TEST_F(PositionalAudio, WithoutAListenerVoicesAreCentredAndStillCapped) {
    ears.SetEnabled(false);
    AudioEmitter& a = Voice({5, 0, 0}, 2.0f, "a");
    AudioEmitter& b = Voice({-5, 0, 0}, 2.0f, "b");
    a.Play();
    b.Play();
    world.Frame();
    EXPECT_EQ(Heard(a).pan, 0.0f);
    EXPECT_NEAR(Heard(a).volume, 0.5f, 1e-4f);
    EXPECT_NEAR(Heard(b).volume, 0.5f, 1e-4f);

    ears.SetEnabled(true);
    world.Frame();
    EXPECT_NEAR(Heard(a).pan, 1.0f, 1e-4f) << "an enabled listener is current again";
}

TEST(AudioPan, GainsOfEachSpeaker) {
    const struct {
        float pan, left, right;
    } cases[] = {
        {0.0f, 1.0f, 1.0f},    {1.0f, 0.0f, 1.0f}, {-1.0f, 1.0f, 0.0f}, {0.5f, 0.5f, 1.0f},
        {-0.25f, 1.0f, 0.75f}, {3.0f, 0.0f, 1.0f}, {-3.0f, 1.0f, 0.0f},
    };
    for (const auto& c : cases) {
        const auto [left, right] = AudioBackend::PanGains(c.pan);
        EXPECT_FLOAT_EQ(left, c.left) << c.pan;
        EXPECT_FLOAT_EQ(right, c.right) << c.pan;
    }
}
