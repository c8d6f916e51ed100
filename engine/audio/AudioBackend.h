#pragma once

#include <algorithm>
#include <utility>

namespace engine {

class AudioEmitter;

// Where sound actually goes. The audio system and the emitters call it; the emitter passed in is
// alive for the call. A backend keeps its own channel per emitter.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // Plays the emitter's clip from its time() at its heardVolume() and pan(), restarting it when it
    // already plays. Later changes come through SetVolume and SetPan.
    virtual void Start(const AudioEmitter& emitter) = 0;
    virtual void Stop(const AudioEmitter& emitter) = 0;
    // The emitter's own pause.
    virtual void SetPaused(const AudioEmitter& emitter, bool paused) = 0;
    // Volume as heard, 0..1 (see AudioEmitter::heardVolume).
    virtual void SetVolume(const AudioEmitter& emitter, float volume) = 0;
    // Left -1 .. right 1 (see AudioEmitter::pan); a backend without stereo may ignore it.
    virtual void SetPan(const AudioEmitter& /*emitter*/, float /*pan*/) {}
    // The listener's pause of everything.
    virtual void SetAllPaused(bool paused) = 0;

    // A pan's gains for the left and right speaker, each 0..1: both 1 at the centre, the far side
    // falling to 0 at a hard pan (a balance control, so a centred voice keeps its volume).
    static std::pair<float, float> PanGains(float pan) {
        const float p = std::clamp(pan, -1.0f, 1.0f);
        return {std::min(1.0f, 1.0f - p), std::min(1.0f, 1.0f + p)};
    }
};

} // namespace engine
