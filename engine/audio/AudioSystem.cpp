/*
 * Drives playback once per frame: the playing emitters advance, Mix works out gains and pans from
 * the listener, and SendMix passes on what changed. Mix must run before SendMix, which reads the
 * gain and pan left on each emitter. The playing list is static, so it belongs to no single
 * system.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/audio/AudioEmitter.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

// Nearer than this the direction is unknown: heard centred.
constexpr float SAME_PLACE = 1e-4f;

float DistanceGain(const AudioEmitter& e, float distance) {
    // Unusable limits fall back to near 1 with no maximum. With limits 2 and 1000, distance 8
    // gives 0.25.
    const bool sane = e.minDistance > 0.0f && e.maxDistance >= e.minDistance;
    const float near = sane ? e.minDistance : 1.0f;
    if (sane && distance > e.maxDistance) {
        return 0.0f;
    }
    return distance <= near ? 1.0f : near / distance;
}

} // namespace

AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend)
    : _backend(backend ? std::move(backend) : std::make_unique<SilentAudioBackend>()) {
    _current = this;
}

AudioSystem::~AudioSystem() {
    if (Engine::HasCurrent()) {
        Engine::Current().RemoveSystem(*this);
    }
    // Releases only an app pause this system passed on; the game's own pause stays.
    if (_heldAppPause) {
        AudioListener::SetAppPaused(false); // an engine torn down while paused leaves no sound stuck
    }
    if (_current == this) {
        _current = nullptr;
    }
}

void AudioSystem::ApplicationPaused(bool paused) {
    _heldAppPause = paused;
    AudioListener::SetAppPaused(paused);
}

void AudioSystem::Mix() {
    const AudioListener* listener = AudioListener::Current();
    float total = 0.0f;
    for (AudioEmitter* e : _playing) {
        // Starts afresh each time, so an earlier cap does not compound.
        e->_gain = 1.0f;
        e->_pan = 0.0f;
        if (!e->positional) {
            continue;
        }
        if (listener) {
            const Transform& ears = listener->transform();
            // The inverse rotation turns the world offset into the listener's axes, where x is
            // right and z ahead.
            const glm::vec3 local = glm::inverse(ears.rotation()) * (e->transform().position() - ears.position());
            const float distance = glm::length(local);
            float gain = DistanceGain(*e, distance);
            if (distance > SAME_PLACE) {
                const glm::vec3 direction = local / distance;
                e->_pan = std::clamp(direction.x, -1.0f, 1.0f);
                // z is 1 ahead, 0 beside and -1 behind, so the factor runs 1, 0.85, 0.7.
                gain *= 1.0f - (1.0f - REAR_GAIN) * (1.0f - direction.z) * 0.5f;
            }
            e->_gain = gain;
        }
        if (!e->_paused) {
            total += e->heardVolume();
        }
    }
    if (total <= 1.0f) {
        return;
    }
    for (AudioEmitter* e : _playing) {
        if (e->positional) {
            // Two voices at 0.8 total 1.6, so each ends at 0.5. Paused positional voices are
            // scaled too, though they added nothing.
            e->_gain /= total;
        }
    }
}

void AudioSystem::SendMix() {
    for (AudioEmitter* e : _playing) {
        const float v = e->heardVolume();
        if (v != e->_sentVolume) {
            e->_sentVolume = v;
            _backend->SetVolume(*e, v);
        }
        if (e->_pan != e->_sentPan) {
            e->_sentPan = e->_pan;
            _backend->SetPan(*e, e->_pan);
        }
    }
}

void AudioSystem::BeginFrame() {
    // Copy: an emitter that ends leaves the list.
    const std::vector<AudioEmitter*> playing = _playing;
    // A pause only zeroes the step; the mix below still runs, so volumes and pans follow a moving
    // listener.
    const float step = AudioListener::paused() ? 0.0f : Time::unscaledDeltaTime();
    for (AudioEmitter* e : playing) {
        e->Advance(step);
    }
    Mix();
    SendMix();
}

} // namespace engine
