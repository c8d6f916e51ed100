#pragma once

#include "engine/audio/AudioBackend.h"

namespace engine {

// Headless runs and tests: playback is kept only as emitter state and time.
class SilentAudioBackend final : public AudioBackend {
public:
    void Start(const AudioEmitter& /*emitter*/) override {}
    void Stop(const AudioEmitter& /*emitter*/) override {}
    void SetPaused(const AudioEmitter& /*emitter*/, bool /*paused*/) override {}
    void SetVolume(const AudioEmitter& /*emitter*/, float /*volume*/) override {}
    void SetAllPaused(bool /*paused*/) override {}
};

} // namespace engine
