#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Engine.h"

namespace engine {

class AudioEmitter;

// Moves the playing emitters on each frame and keeps the backend's volumes in step.
//
//   AudioSystem audio;          // silent; pass a backend for sound
//   engine.AddSystem(audio);
//
// The newest live system is the current one, the one emitters talk to. Without one, emitters
// still keep their playing state but their time stands still. Destroying the system removes it
// from the current engine.
class AudioSystem : public FrameSystem {
public:
    explicit AudioSystem(std::unique_ptr<AudioBackend> backend = nullptr);
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    static AudioSystem* Current() { return _current; }
    AudioBackend& backend() { return *_backend; }

    // Advances every playing emitter by this frame's unscaled time (nothing while the listener is
    // paused) and sends changed volumes to the backend.
    void BeginFrame() override;

private:
    friend class AudioEmitter;

    static inline AudioSystem* _current = nullptr;
    // Emitters between Play and Stop, whichever system is current.
    static inline std::vector<AudioEmitter*> _playing;

    std::unique_ptr<AudioBackend> _backend;
};

} // namespace engine
