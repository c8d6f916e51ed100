#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioEmitter.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Time.h"

namespace engine {

AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend)
    : _backend(backend ? std::move(backend) : std::make_unique<SilentAudioBackend>()) {
    _current = this;
}

AudioSystem::~AudioSystem() {
    if (Engine::HasCurrent()) {
        Engine::Current().RemoveSystem(*this);
    }
    if (_current == this) {
        _current = nullptr;
    }
}

void AudioSystem::BeginFrame() {
    // Copy: an emitter that ends leaves the list.
    const std::vector<AudioEmitter*> playing = _playing;
    const float step = AudioListener::paused() ? 0.0f : Time::unscaledDeltaTime();
    for (AudioEmitter* e : playing) {
        e->Advance(step);
        if (e->_playing) {
            const float v = e->effectiveVolume();
            if (v != e->_sentVolume) {
                e->_sentVolume = v;
                _backend->SetVolume(*e, v);
            }
        }
    }
}

} // namespace engine
