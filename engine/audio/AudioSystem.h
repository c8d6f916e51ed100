#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Engine.h"

namespace engine {

class AudioEmitter;

// Moves the playing emitters on each frame and keeps the backend's volumes and pans in step.
//
//   AudioSystem audio;          // silent; pass a backend for sound
//   engine.AddSystem(audio);
//
// The newest live system is the current one, the one emitters talk to. Without one, emitters
// still keep their playing state but their time stands still. Destroying the system removes it
// from the current engine.
//
// The mix of positional emitters, from the current AudioListener's position and axes:
// - distance d: gain 1 up to minDistance, minDistance / d beyond, 0 beyond maxDistance;
// - direction: pan = the sideways part of the unit direction (right +1, left -1, ahead, behind or
//   overhead 0); a voice straight behind is REAR_GAIN as loud as one ahead, in between linearly
//   by the cosine, so behind and ahead can be told apart;
// - the cap: when the heard volumes of the playing positional voices (not those paused on their
//   own) add up to more than 1, each is scaled by 1 / that sum.
// Without a listener they are heard centred, at distance gain 1, capped all the same.
//
// While the app is paused (Engine::HoldPause) all sound is paused through the listener's app pause.
class AudioSystem : public FrameSystem {
public:
    explicit AudioSystem(std::unique_ptr<AudioBackend> backend = nullptr);
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    static AudioSystem* Current() { return _current; }
    AudioBackend& backend() { return *_backend; }

    static constexpr float REAR_GAIN = 0.7f;

    // Advances every playing emitter by this frame's unscaled time (nothing while the listener is
    // paused), mixes them and sends changed volumes and pans to the backend.
    void BeginFrame() override;
    // AudioListener::SetAppPaused.
    void ApplicationPaused(bool paused) override;

    // Works out every playing emitter's gain and pan (see above) without telling the backend.
    void Mix();
    // Sends the volumes and pans that changed since the backend last heard them.
    void SendMix();

private:
    friend class AudioEmitter;

    static inline AudioSystem* _current = nullptr;
    // Emitters between Play and Stop, whichever system is current.
    static inline std::vector<AudioEmitter*> _playing;

    std::unique_ptr<AudioBackend> _backend;
    bool _heldAppPause = false;
};

} // namespace engine
