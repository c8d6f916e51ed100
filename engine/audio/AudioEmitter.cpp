/*
 * Keeps each emitter's playback state and passes changes to the current system's backend, when
 * there is one. Play and Stop move the emitter in and out of the playing list it shares with
 * AudioSystem, whose frame step calls Advance to move the time on. Enabling and disabling the
 * component lead into the same Play and Stop.
 */
#include "engine/audio/AudioEmitter.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"

namespace engine {
namespace {

AudioBackend* Backend() {
    AudioSystem* system = AudioSystem::Current();
    return system ? &system->backend() : nullptr;
}

} // namespace

// Mix and SendMix follow every pointer in the list, so a dying emitter must leave it.
AudioEmitter::~AudioEmitter() {
    Unlist();
}

void AudioEmitter::Unlist() {
    std::erase(AudioSystem::_playing, this);
}

float AudioEmitter::effectiveVolume() const {
    return mute ? 0.0f : std::clamp(volume, 0.0f, 1.0f) * std::clamp(AudioListener::volume, 0.0f, 1.0f);
}

void AudioEmitter::Play() {
    if (!clip || !isActiveAndEnabled()) {
        return;
    }
    // A restart keeps the existing entry, so the emitter is listed once.
    if (!_playing) {
        AudioSystem::_playing.push_back(this);
    }
    _playing = true;
    _paused = false;
    _time = 0.0f;
    if (AudioSystem* system = AudioSystem::Current()) {
        // The newcomer's place in the mix first, so it starts where it is heard; the cap may turn
        // the others down as it joins.
        system->Mix();
        // Start plays at these values; noting them here keeps SendMix from sending them again.
        _sentVolume = heardVolume();
        _sentPan = _pan;
        system->backend().Start(*this);
        system->SendMix();
    }
}

void AudioEmitter::Pause() {
    if (_playing && !_paused) {
        _paused = true;
        if (AudioBackend* backend = Backend()) {
            backend->SetPaused(*this, true);
        }
    }
}

void AudioEmitter::UnPause() {
    if (_playing && _paused) {
        _paused = false;
        if (AudioBackend* backend = Backend()) {
            backend->SetPaused(*this, false);
        }
    }
}

void AudioEmitter::Stop() {
    // Read before the flags clear, so stopping an idle emitter sends the backend nothing.
    const bool was = _playing;
    _playing = false;
    _paused = false;
    _time = 0.0f;
    if (was) {
        Unlist();
        if (AudioBackend* backend = Backend()) {
            backend->Stop(*this);
        }
    }
}

void AudioEmitter::OnEnable() {
    if (playOnAwake) {
        Play();
    }
}

void AudioEmitter::OnDisable() {
    Stop();
}

void AudioEmitter::Advance(float seconds) {
    if (!_playing || _paused) {
        return;
    }
    _time += seconds * std::max(pitch, 0.0f);
    const float length = clip ? clip->length : 0.0f;
    if (_time < length) {
        return;
    }
    if (loop && length > 0.0f) {
        // With a 2 s clip, 2.2 wraps to 0.2; fmod also copes with a step longer than the clip.
        _time = std::fmod(_time, length);
    } else {
        Stop();
    }
}

} // namespace engine
