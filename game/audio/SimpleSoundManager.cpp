/*
 * Plays clips in one of two ways. The named effects pass through MakeNormalSound to PlayAudioClip,
 * which either reuses the manager's own emitter or builds a temporary object that OneShotAudio
 * later removes. Awake has to run first, since it finds that emitter and sets the Instance the
 * static calls go through.
 */
#include "game/audio/SimpleSoundManager.h"

#include <filesystem>
#include <string>
#include <utility>

#include "engine/audio/AudioEmitter.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "game/audio/OneShotAudio.h"
#include "game/state/GameAssets.h"
#include "game/state/SoundData.h"

void SimpleSoundManager::Awake() {
    if (!Instance) {
        Instance = this;
        audioSource = sceneObject().GetComponent<engine::AudioEmitter>();
        audioListener = sceneObject().GetComponent<engine::AudioListener>();
        engine::DontDestroyOnLoad(sceneObject());
    } else if (Instance.get() != this) {
        engine::Destroy(sceneObject());
    }
}

void SimpleSoundManager::OnDestroy() {
    // A surplus copy is destroyed as well, and must not clear the reference to the manager that
    // stays.
    if (Instance.get() == this) {
        Instance.Reset();
    }
}

void SimpleSoundManager::BtnClick() {
    MakeNormalSound(btnClick, SoundData::SFXVolume(), true);
}
void SimpleSoundManager::PlayBtnClick() {
    if (SimpleSoundManager* sounds = Instance.get()) {
        sounds->BtnClick();
    }
}

void SimpleSoundManager::PlayClickSelect() {
    if (SimpleSoundManager* sounds = Instance.get()) {
        sounds->Click_Select();
    }
}

void SimpleSoundManager::Click_Select() {
    MakeNormalSound(click_select, SoundData::SFXVolume());
}
void SimpleSoundManager::Coin() {
    MakeNormalSound(coin, SoundData::SFXVolume());
}
void SimpleSoundManager::Hit() {
    MakeNormalSound(hit, SoundData::SFXVolume());
}
void SimpleSoundManager::OOF() {
    MakeNormalSound(oof, SoundData::SFXVolume());
}
void SimpleSoundManager::Victory() {
    MakeNormalSound(victory, SoundData::SFXVolume());
}
void SimpleSoundManager::DieSound() {
    MakeNormalSound(die, SoundData::SFXVolume());
}

void SimpleSoundManager::MakeNormalSound(std::shared_ptr<const engine::AudioClip> clip, float volume, bool isUISound) {
    PlayAudioClip(std::move(clip), glm::vec3(0.0f), volume, isUISound);
}

void SimpleSoundManager::PlayAudioClip(std::shared_ptr<const engine::AudioClip> clip, glm::vec3 position, float volume,
                                       bool isUISound) {
    if (!clip) {
        return;
    }
    // The position has no effect on this branch, and without an emitter on the manager's object
    // nothing plays.
    if (isUISound) {
        if (engine::AudioEmitter* own = audioSource.get()) {
            own->clip = std::move(clip);
            own->volume = volume;
            own->Play();
        }
        return;
    }
    engine::SceneObject& object = engine::CreateObject(ONE_SHOT_NAME);
    object.transform().SetPosition(position);
    auto& emitter = object.AddComponent<engine::AudioEmitter>();
    // Copied, not moved as above, because the clip's length is still read below.
    emitter.clip = clip;
    emitter.volume = volume;
    emitter.Play();
    auto& lifetime = object.AddComponent<OneShotAudio>();
    lifetime.audioSource = emitter;
    lifetime.remaining = clip->length;
    engine::DontDestroyOnLoad(object);
}

void SimpleSoundManager::PlayNumber(int number) {
    const std::string path = GameAssets::Path("sounds/Number/Female_Numbers_" + std::to_string(number) + ".wav");
    // The error code form reports a bad path as "not a file" where the plain form could throw.
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        engine::Log::Warning("SimpleSoundManager: no spoken number " + std::to_string(number) + " at " + path);
        return;
    }
    MakeNormalSound(engine::AudioClip::Load(path), 1.0f);
}

void SimpleSoundManager::PauseSound() {
    // OneShotAudio reads the same listener flag and stops counting, so paused effects keep their
    // objects and can finish after ResumeSound.
    engine::AudioListener::SetPause(true);
}
void SimpleSoundManager::ResumeSound() {
    engine::AudioListener::SetPause(false);
}
