#pragma once

namespace engine {

class AudioEmitter;

// Where sound actually goes. The audio system and the emitters call it; the emitter passed in is
// alive for the call. A backend keeps its own channel per emitter.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // Plays the emitter's clip from its time() at its effectiveVolume(), restarting it when it already
    // plays. Later volume changes come through SetVolume.
    virtual void Start(const AudioEmitter& emitter) = 0;
    virtual void Stop(const AudioEmitter& emitter) = 0;
    // The emitter's own pause.
    virtual void SetPaused(const AudioEmitter& emitter, bool paused) = 0;
    // Volume as heard, 0..1 (see AudioEmitter::effectiveVolume).
    virtual void SetVolume(const AudioEmitter& emitter, float volume) = 0;
    // The listener's pause of everything.
    virtual void SetAllPaused(bool paused) = 0;
};

} // namespace engine
