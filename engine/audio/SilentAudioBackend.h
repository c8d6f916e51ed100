#pragma once

#include <map>

#include "engine/audio/AudioBackend.h"

namespace engine {

// Headless runs and tests: nothing is heard, but what a real backend would be told is kept, so
// tests can read a voice's volume and pan.
class SilentAudioBackend final : public AudioBackend {
public:
    struct Voice {
        bool paused = false; // the emitter's own pause
        float volume = 0.0f;
        float pan = 0.0f;
    };

    void Start(const AudioEmitter& emitter) override;
    void Stop(const AudioEmitter& emitter) override { _voices.erase(&emitter); }
    void SetPaused(const AudioEmitter& emitter, bool paused) override;
    void SetVolume(const AudioEmitter& emitter, float volume) override;
    void SetPan(const AudioEmitter& emitter, float pan) override;
    void SetAllPaused(bool paused) override { _allPaused = paused; }

    // The voice of an emitter between Start and Stop, or null.
    const Voice* VoiceOf(const AudioEmitter& emitter) const;
    bool allPaused() const { return _allPaused; }

private:
    std::map<const AudioEmitter*, Voice> _voices;
    bool _allPaused = false;
};

} // namespace engine
