#include "game/audio/BGMControl.h"

#include "engine/audio/AudioEmitter.h"
#include "game/state/SoundData.h"

void BGMControl::Awake() {
    AwakeFirstWins();
}

void BGMControl::Start() {
    ApplyVolume();
}

void BGMControl::Update() {
    ApplyVolume();
}

void BGMControl::ApplyVolume() {
    if (engine::AudioEmitter* music = audioSource.get()) {
        music->volume = SoundData::BGMVolume();
    }
}

void BGMControl::Pause() {
    if (engine::AudioEmitter* music = audioSource.get()) {
        music->Pause();
    }
}

// A paused emitter goes on from where it was; one that never started (or stopped) starts.
void BGMControl::Resume() {
    engine::AudioEmitter* music = audioSource.get();
    if (!music) {
        return;
    }
    if (music->time() > 0.0f && !music->isPlaying()) {
        music->UnPause();
    } else if (!music->isPlaying()) {
        music->Play();
    }
}
