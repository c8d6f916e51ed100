/*
 * Keeps one voice per started emitter, keyed by its address, and applies later changes only while
 * that voice exists.
 */
#include "engine/audio/SilentAudioBackend.h"

#include "engine/audio/AudioEmitter.h"

namespace engine {

void SilentAudioBackend::Start(const AudioEmitter& emitter) {
    // Assigning the whole voice makes a restart drop an earlier pause too.
    _voices[&emitter] = Voice{false, emitter.heardVolume(), emitter.pan()};
}

void SilentAudioBackend::SetPaused(const AudioEmitter& emitter, bool paused) {
    if (auto it = _voices.find(&emitter); it != _voices.end()) {
        it->second.paused = paused;
    }
}

void SilentAudioBackend::SetVolume(const AudioEmitter& emitter, float volume) {
    if (auto it = _voices.find(&emitter); it != _voices.end()) {
        it->second.volume = volume;
    }
}

void SilentAudioBackend::SetPan(const AudioEmitter& emitter, float pan) {
    if (auto it = _voices.find(&emitter); it != _voices.end()) {
        it->second.pan = pan;
    }
}

const SilentAudioBackend::Voice* SilentAudioBackend::VoiceOf(const AudioEmitter& emitter) const {
    auto it = _voices.find(&emitter);
    // Points into the map itself: later changes show through it, and it must not be used after
    // Stop.
    return it == _voices.end() ? nullptr : &it->second;
}

} // namespace engine
