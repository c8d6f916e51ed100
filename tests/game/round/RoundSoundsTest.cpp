// What the round's screens sound like: the pause button's click, the death and the win, and the
// music holding still behind the pause panel.
#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/AudioEmitter.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/store/SettingsStore.h"
#include "game/audio/BGMControl.h"
#include "game/audio/SimpleSoundManager.h"
#include "game/audio/SoundObjects.h"
#include "game/round/GameUIController.h"
#include "game/round/RoundUITemplate.h"
#include "support/OneShots.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

// Fixture for the round's sounds: it builds the sound objects and the round UI in one world with a
// real AudioSystem, so tests can read clips and playback positions directly.
class RoundSounds : public ::testing::Test {
protected:
    RoundSounds() {
        // The store is shared before anything is spawned, so objects that read settings while
        // being built see this fixture's own store.
        SettingsStore::SetShared(&store);
        world.engine.AddSystem(audio);
        ObjectBatch batch;
        AddSoundObjects();
        ui = RoundUITemplate::Spawn().GetComponent<GameUIController>();
    }
    ~RoundSounds() override {
        // Objects are unloaded first, while the audio system and the store still exist. Only then
        // is the shared pointer cleared. The time scale is process-wide, so it goes back to 1 for
        // the next test.
        world.engine.UnloadAll();
        SettingsStore::SetShared(nullptr);
        Time::SetTimeScale(1.0f);
    }

    SettingsStore store;
    TestWorld world;
    AudioSystem audio;
    GameUIController* ui = nullptr;
};

} // namespace

TEST_F(RoundSounds, PauseClicksAndHoldsTheMusicUntilThePanelCloses) {
    world.Step(1.0f);
    AudioEmitter& music = *BGMControl::instance->audioSource;
    const SimpleSoundManager& sounds = *SimpleSoundManager::Instance;
    ui->Pause();
    EXPECT_EQ(sounds.audioSource->clip, sounds.btnClick);
    EXPECT_TRUE(sounds.audioSource->isPlaying());
    EXPECT_FALSE(music.isPlaying());
    const float at = music.time();
    world.Step(0.5f);
    EXPECT_FLOAT_EQ(music.time(), at) << "the tune holds its place";
    // The panel is switched off directly, without its resume button, so the music's return has to
    // hang on the panel going inactive.
    ui->pausePanel->SetActive(false);
    EXPECT_TRUE(music.isPlaying());
    world.Step(0.5f);
    EXPECT_GT(music.time(), at) << "and goes on from there";
}

TEST_F(RoundSounds, TheDeathAndTheWinEachPlayTheirSound) {
    world.Frame();
    const SimpleSoundManager& sounds = *SimpleSoundManager::Instance;
    ui->OnPlayerDie();
    EXPECT_EQ(PlayingOneShots(), (std::vector{sounds.die}));
    // Three seconds let the death sound run out. If it were still playing, the list would hold two
    // clips and the one-element comparison below would fail.
    world.Step(3.0f);
    ui->ShowWin();
    EXPECT_EQ(PlayingOneShots(), (std::vector{sounds.victory})) << "the death sound has played out";
}
