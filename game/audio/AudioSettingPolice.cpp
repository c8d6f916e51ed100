/*
 * Looks up the emitter once in Awake and overwrites its volume on each Update, so a volume set
 * elsewhere lasts only until then.
 */
#include "game/audio/AudioSettingPolice.h"

#include "engine/audio/AudioEmitter.h"
#include "engine/core/SceneObject.h"
#include "game/state/SoundData.h"

void AudioSettingPolice::Awake() {
    audioSource = sceneObject().GetComponent<engine::AudioEmitter>();
}

void AudioSettingPolice::Update() {
    if (engine::AudioEmitter* emitter = audioSource.get()) {
        emitter->volume = audioEnum == AudioEnum::Music ? SoundData::BGMVolume() : SoundData::SFXVolume();
    }
}
