/*
 * Starts and stops a nextbot's sound each frame by the player's distance, then applies the time
 * scale and the stored effect volume. The death and revival calls override this through isDie,
 * which makes Update return early. Without an emitter each method leaves the sound alone.
 */
#include "game/bots/BotAudioPlayer.h"

#include <glm/geometric.hpp>

#include "engine/audio/AudioEmitter.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "game/bots/MapObjectManager.h"
#include "game/state/IPlayer.h"
#include "game/state/SoundData.h"

void BotAudioPlayer::Awake() {
    Component::Awake();
    emitter = sceneObject().GetComponent<engine::AudioEmitter>();
}

void BotAudioPlayer::Update() {
    engine::AudioEmitter* e = emitter.get();
    if (isDie || !e) {
        return;
    }
    IPlayer* player = MapObjectManager::Player();
    if (player && glm::distance(transform().position(), player->GetSceneObject().transform().position()) <
                      distanceStartPlayAudio) {
        PlaySound();
    } else {
        StopSound();
    }
    // Placed after the start above, so a sound begun in this frame is also held while time is
    // slowed or stopped.
    if (engine::Time::timeScale() != 1.0f) {
        e->Pause();
    } else {
        e->volume = SoundData::SFXVolume();
    }
}

void BotAudioPlayer::SetAudio(std::shared_ptr<const engine::AudioClip> clip) {
    if (engine::AudioEmitter* e = emitter.get()) {
        e->clip = std::move(clip);
    }
}

void BotAudioPlayer::PlaySound() {
    if (engine::AudioEmitter* e = emitter.get(); e && !e->isPlaying()) {
        e->Play();
    }
}

void BotAudioPlayer::StopSound() {
    if (engine::AudioEmitter* e = emitter.get()) {
        e->Stop();
    }
}

void BotAudioPlayer::StopSoundOnDie() {
    StopSound();
    if (engine::AudioEmitter* e = emitter.get()) {
        e->volume = 0.0f;
    }
    // Keeps Update from restarting the sound or raising the volume again while the player is near.
    isDie = true;
}

void BotAudioPlayer::PlaySoundOnRevive() {
    if (engine::AudioEmitter* e = emitter.get()) {
        e->Play();
        // Holds until the next Update at normal time scale, which puts the stored effect volume
        // back.
        e->volume = 1.0f;
    }
    isDie = false;
}
