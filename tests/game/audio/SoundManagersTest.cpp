// The effect player and the music as the game builds them: clips from the generated sounds, the
// volumes from the settings store, two scenes to load between.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioEmitter.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/store/SettingsStore.h"
#include "game/audio/AudioSettingPolice.h"
#include "game/audio/BGMControl.h"
#include "game/audio/SimpleSoundManager.h"
#include "game/audio/SoundObjects.h"
#include "game/state/SoundData.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

// Two scenes that each set up the sound objects, as the menu and the levels do, over an in-memory store.
class SoundWorld {
public:
    // Whichever scene is loaded sets up the sound objects again, so a scene change tests how the
    // surviving manager and music deal with newcomers.
    SoundWorld() : world({{"Menu", [](Scene&) { AddSoundObjects(); }}, {"Level", [](Scene&) { AddSoundObjects(); }}}) {
        world.engine.AddSystem(audio);
        world.Frame();
    }
    // The scenes are unloaded while the audio system and the store are both alive, since the
    // members are destroyed only after this body, audio first and store last. The shared store
    // pointer is cleared before the store goes, and the listener pause and time scale are put back
    // because they outlive this world.
    ~SoundWorld() {
        world.engine.UnloadAll();
        SettingsStore::SetShared(nullptr);
        AudioListener::SetPause(false);
        Time::SetTimeScale(1.0f);
    }

    // The load is only requested by the first call; the frame after it carries it out. Tests can
    // therefore check the new scene as soon as this returns.
    void Load(const char* scene) {
        world.engine.scenes().LoadSceneAsync(scene);
        world.Frame();
    }

    // One-shots are recognised by their object's name. Objects already marked for destruction are
    // left out, so a sound that has finished is not counted while its object waits to be removed.
    static std::vector<SceneObject*> OneShots() {
        std::vector<SceneObject*> found;
        Engine::Current().ForEachObject([&](SceneObject& o) {
            if (o.name == SimpleSoundManager::ONE_SHOT_NAME && !o.destroying()) {
                found.push_back(&o);
            }
        });
        return found;
    }

    SimpleSoundManager& sounds() { return *SimpleSoundManager::Instance; }
    AudioEmitter& music() { return *BGMControl::instance->audioSource; }

    SettingsStore store; // before the world: its objects read the store while they go
    // Members are initialised in the order they are declared, so this installs the store before
    // the world is built and its objects read their volumes. The comma expression only gives the
    // call a place in that order; the flag's value is not used.
    bool installed = (SettingsStore::SetShared(&store), true);
    TestWorld world;
    AudioSystem audio;
};

} // namespace

// Each row pairs a play method with the clip member it should use, both as member pointers, so one
// loop covers all seven effects. A new world per row starts the count of one-shots at zero.
TEST(SimpleSoundManager, EachEffectPlaysItsClipAtTheEffectVolumeOfTheMomentOnTheRightEmitter) {
    using Play = void (SimpleSoundManager::*)();
    using Clip = std::shared_ptr<const AudioClip> SimpleSoundManager::*;
    const struct {
        const char* name;
        Play play;
        Clip clip;
        bool interfaceSound;
    } cases[] = {
        {"BtnClick", &SimpleSoundManager::BtnClick, &SimpleSoundManager::btnClick, true},
        {"Click_Select", &SimpleSoundManager::Click_Select, &SimpleSoundManager::click_select, false},
        {"Coin", &SimpleSoundManager::Coin, &SimpleSoundManager::coin, false},
        {"Hit", &SimpleSoundManager::Hit, &SimpleSoundManager::hit, false},
        {"OOF", &SimpleSoundManager::OOF, &SimpleSoundManager::oof, false},
        {"Victory", &SimpleSoundManager::Victory, &SimpleSoundManager::victory, false},
        {"DieSound", &SimpleSoundManager::DieSound, &SimpleSoundManager::die, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SoundWorld w;
        SimpleSoundManager& sounds = w.sounds();
        const auto& clip = sounds.*c.clip;
        // The length is read on the next line, so a missing clip has to end the test here.
        ASSERT_TRUE(clip);
        EXPECT_GT(clip->length, 0.02f) << "a generated sound, read from its file";
        SoundData::SetSFXVolume(0.3f);
        (sounds.*c.play)();
        const auto shots = SoundWorld::OneShots();
        // The button click sounds on the manager's own emitter and the others on an object made
        // for that sound. If the number of one-shots is not exactly one, the pointer becomes null
        // and the assertion below reports it, instead of an index going out of range.
        AudioEmitter* emitter = c.interfaceSound
                                    ? sounds.audioSource.get()
                                    : (shots.size() == 1 ? shots[0]->GetComponent<AudioEmitter>() : nullptr);
        ASSERT_TRUE(emitter);
        EXPECT_EQ(shots.size(), c.interfaceSound ? 0u : 1u);
        EXPECT_EQ(emitter->clip, clip);
        EXPECT_TRUE(emitter->isPlaying());
        EXPECT_FLOAT_EQ(emitter->volume, 0.3f);
        if (!c.interfaceSound) {
            EXPECT_EQ(shots[0]->transform().position(), glm::vec3(0.0f)) << "at the world origin";
        }
        // The volume is read at each call.
        SoundData::SetSFXVolume(0.8f);
        (sounds.*c.play)();
        // The click reuses its emitter, while another effect adds a second one-shot beside the
        // first, which is still there because no time has passed. The newer of the two is taken
        // from the back of the list.
        AudioEmitter* next =
            c.interfaceSound ? sounds.audioSource.get() : SoundWorld::OneShots().back()->GetComponent<AudioEmitter>();
        EXPECT_FLOAT_EQ(next->volume, 0.8f);
    }
}

TEST(SimpleSoundManager, WithNoStoredVolumeEffectsPlayAtFullVolume) {
    SoundWorld w;
    w.sounds().Hit();
    w.sounds().BtnClick();
    EXPECT_FLOAT_EQ(SoundWorld::OneShots().at(0)->GetComponent<AudioEmitter>()->volume, 1.0f);
    EXPECT_FLOAT_EQ(w.sounds().audioSource->volume, 1.0f);
}

// A one-off sound plays out on the sound's own clock: a scene load, a frozen round or a paused
// listener do not cut it short, and its object goes once the clip has played.
TEST(SimpleSoundManager, AOneShotOutlivesASceneLoadAndGoesWhenItsClipHasPlayed) {
    // The rows change one condition at a time, and the timing expected of the sound is the same in
    // all three.
    const struct {
        const char* what;
        float timeScale;
        bool loadScene;
    } cases[] = {
        {"running round", 1.0f, false},
        {"frozen round", 0.0f, false},
        {"a scene load right after", 1.0f, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SoundWorld w;
        // The scale is set before the sound starts, so in the frozen case no scaled time passes
        // during the whole clip.
        Time::SetTimeScale(c.timeScale);
        w.sounds().Victory();
        const float length = w.sounds().victory->length;
        if (c.loadScene) {
            w.Load("Level");
        }
        ASSERT_EQ(SoundWorld::OneShots().size(), 1u);
        AudioEmitter* emitter = SoundWorld::OneShots()[0]->GetComponent<AudioEmitter>();
        // The two steps bracket the end of the clip: 0.1 s before it the sound must still play,
        // and 0.2 s later, 0.1 s past the end, its object must be gone. The frame a scene load
        // runs is small enough to fit in that margin.
        w.world.Step(length - 0.1f);
        ASSERT_EQ(SoundWorld::OneShots().size(), 1u) << "still playing";
        EXPECT_TRUE(emitter->isPlaying());
        w.world.Step(0.2f);
        EXPECT_TRUE(SoundWorld::OneShots().empty()) << "gone after its clip";
        Time::SetTimeScale(1.0f);
    }
}

TEST(SimpleSoundManager, APausedListenerHoldsOneShotsAndTheirObjects) {
    SoundWorld w;
    w.sounds().Coin();
    const float length = w.sounds().coin->length;
    w.sounds().PauseSound();
    EXPECT_TRUE(AudioListener::paused());
    // This is a second more than the whole clip, so a sound that ignored the pause would have
    // ended and lost its object.
    w.world.Step(length + 1.0f);
    EXPECT_EQ(SoundWorld::OneShots().size(), 1u) << "the sound waits where it was";
    w.sounds().ResumeSound();
    EXPECT_FALSE(AudioListener::paused());
    // Nothing of the clip was played before the pause, so after resuming it needs its full length
    // again.
    w.world.Step(length + 0.1f);
    EXPECT_TRUE(SoundWorld::OneShots().empty());
}

TEST(SimpleSoundManager, InterfaceSoundsCutEachOtherOffWhileOneShotsOverlap) {
    SoundWorld w;
    SimpleSoundManager& sounds = w.sounds();
    // The last argument sends the victory clip to the shared interface emitter, where it normally
    // would not go. That gives the click something long enough to cut off.
    sounds.MakeNormalSound(sounds.victory, 1.0f, true);
    w.world.Step(0.1f);
    sounds.BtnClick();
    EXPECT_EQ(sounds.audioSource->clip, sounds.btnClick) << "the second replaces the first";
    // The victory clip had already run for 0.1 s, so a time below 0.05 shows that the emitter was
    // restarted and did not just swap its clip.
    EXPECT_LT(sounds.audioSource->time(), 0.05f) << "from its start";
    sounds.Hit();
    // The two effects start 0.05 s apart, so the second begins while the first is under way.
    w.world.Step(0.05f);
    sounds.OOF();
    const auto shots = SoundWorld::OneShots();
    ASSERT_EQ(shots.size(), 2u);
    EXPECT_TRUE(shots[0]->GetComponent<AudioEmitter>()->isPlaying());
    EXPECT_TRUE(shots[1]->GetComponent<AudioEmitter>()->isPlaying());
    sounds.PlayAudioClip(nullptr, glm::vec3(1.0f), 1.0f);
    EXPECT_EQ(SoundWorld::OneShots().size(), 2u) << "no clip, no sound object";
}

TEST(SimpleSoundManager, TheFirstManagerLivesTheWholeRunAndALaterCopyRemovesItsObject) {
    SoundWorld w;
    SimpleSoundManager* first = &w.sounds();
    w.Load("Level");
    w.Load("Menu");
    EXPECT_EQ(SimpleSoundManager::Instance.get(), first);
    EXPECT_EQ(FindObjectsOfType<SimpleSoundManager>().size(), 1u) << "the scenes found it there";
    SceneObject& copy = CreateObject("another manager");
    copy.AddComponent<SimpleSoundManager>();
    // The copy removes itself, along with its whole object, during its first frame. The instance
    // pointer must still name the first manager afterwards.
    w.world.Frame();
    EXPECT_EQ(FindObject("another manager"), nullptr);
    EXPECT_EQ(SimpleSoundManager::Instance.get(), first);
}

TEST(SimpleSoundManager, PlayNumberWithoutItsFileSaysSoAndPlaysNothing) {
    SoundWorld w;
    // The capture begins after the world is up, so messages from the setup are not in it.
    LogCapture log;
    w.sounds().PlayNumber(42);
    EXPECT_EQ(log.Count(LogLevel::Warning, "Female_Numbers_42"), 1);
    EXPECT_TRUE(SoundWorld::OneShots().empty());
}

TEST(BGMControl, TheMusicFollowsTheStoredVolumeWithinAFrameWithoutStopping) {
    SoundWorld w;
    EXPECT_TRUE(w.music().isPlaying()) << "plays from the first scene";
    EXPECT_FLOAT_EQ(w.music().volume, 1.0f) << "full with no stored volume";
    // Zero comes up twice, both times straight after full volume. The step from 0 to 0.4 shows
    // that a silenced tune gets louder again without being restarted.
    for (const float volume : {0.0f, 0.4f, 1.0f, 0.0f}) {
        SCOPED_TRACE(volume);
        SoundData::SetBGMVolume(volume);
        w.world.Frame();
        EXPECT_FLOAT_EQ(w.music().volume, volume);
        EXPECT_TRUE(w.music().isPlaying()) << "silenced, not stopped";
    }
}

// The same emitter must survive two scene loads with its position intact, and a hand-made copy
// must then go the way the scenes' own copies do.
TEST(BGMControl, OneTuneRunsOnAcrossSceneLoadsAndASceneCopyRemovesItsObject) {
    SoundWorld w;
    AudioEmitter* music = &w.music();
    w.world.Step(1.0f);
    w.Load("Level");
    w.Load("Menu");
    EXPECT_EQ(&w.music(), music);
    EXPECT_EQ(FindObjectsOfType<BGMControl>().size(), 1u);
    EXPECT_TRUE(music->isPlaying());
    // One second was played before the loads. A tune that started over would have only the few
    // frames since then on its clock.
    EXPECT_GT(music->time(), 0.9f) << "the tune goes on rather than starting over";

    SceneObject& copy = CreateObject("scene music");
    auto& emitter = copy.AddComponent<AudioEmitter>();
    // The copy is given its emitter before its first frame, so it is as complete as the real music
    // when it decides to go.
    copy.AddComponent<BGMControl>().audioSource = emitter;
    w.world.Frame();
    EXPECT_EQ(FindObject("scene music"), nullptr);
    EXPECT_EQ(&w.music(), music);
}

TEST(BGMControl, PauseHoldsTheTuneWhereItWasAndResumeGoesOn) {
    SoundWorld w;
    w.world.Step(1.0f);
    BGMControl& control = *BGMControl::instance;
    control.Pause();
    // The position is read after the pause and before time moves on, so the later comparison shows
    // that the paused second added nothing.
    const float at = w.music().time();
    w.world.Step(1.0f);
    EXPECT_FALSE(w.music().isPlaying());
    EXPECT_FLOAT_EQ(w.music().time(), at);
    control.Resume();
    EXPECT_TRUE(w.music().isPlaying());
    EXPECT_FLOAT_EQ(w.music().time(), at) << "from where it was paused";
    w.music().Stop();
    // Resume covers two cases: a paused tune goes on from its position, and a stopped one is
    // played again.
    control.Resume();
    EXPECT_TRUE(w.music().isPlaying()) << "a stopped tune starts again";
}

TEST(AudioSettingPolice, HoldsItsEmitterAtTheStoredVolumeOfItsKind) {
    // The rows store both volumes, neither, or only the one for the other kind. Storing just the
    // music volume must leave an effects emitter at the default of 1.0, and the reverse.
    const struct {
        AudioEnum kind;
        bool storeMusic;
        bool storeEffects;
        float expected;
    } cases[] = {
        {AudioEnum::Audio, false, false, 1.0f}, {AudioEnum::Music, false, false, 1.0f},
        {AudioEnum::Audio, true, true, 0.25f},  {AudioEnum::Music, true, true, 0.6f},
        {AudioEnum::Audio, true, false, 1.0f},  {AudioEnum::Music, false, true, 1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        SoundWorld w;
        SceneObject& o = CreateObject("speaker");
        auto& emitter = o.AddComponent<AudioEmitter>();
        // The starting value differs from every expected one, so a component that did nothing
        // would fail in each row.
        emitter.volume = 0.5f;
        o.AddComponent<AudioSettingPolice>().audioEnum = c.kind;
        if (c.storeMusic) {
            SoundData::SaveBGMSetting(0.6f);
        }
        if (c.storeEffects) {
            SoundData::SaveSFXSetting(0.25f);
        }
        w.world.Frame();
        EXPECT_FLOAT_EQ(emitter.volume, c.expected);
        // A slider moved later is followed on the next frame.
        (c.kind == AudioEnum::Music ? SoundData::SetBGMVolume : SoundData::SetSFXVolume)(0.1f);
        w.world.Frame();
        EXPECT_FLOAT_EQ(emitter.volume, 0.1f);
    }
}
