#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;

namespace engine {

// Sound through SDL_mixer: one mixer channel per playing emitter, samples loaded from the clip's
// path (WAV, or what the mixer's decoders read) and cached by path for the backend's life.
//
//   std::string error;
//   std::unique_ptr<AudioBackend> sound = SdlMixerBackend::Create(&error);
//   AudioSystem audio(std::move(sound)); // null falls back to the silent backend
//
// A clip without a path or whose file does not load plays nothing (one warning per path). The clip
// always starts from its beginning, at pitch 1. The emitter's own pause and the listener's pause
// are kept apart: a channel sounds only while neither holds it; the listener's pause reaches only the
// emitters' channels. One backend at a time.
class SdlMixerBackend final : public AudioBackend {
public:
    // Opens the default device at 44.1 kHz stereo. Null with `error` set when no device opens.
    static std::unique_ptr<SdlMixerBackend> Create(std::string* error = nullptr);
    // Halts every channel, frees the samples and closes the device.
    ~SdlMixerBackend() override;
    SdlMixerBackend(const SdlMixerBackend&) = delete;
    SdlMixerBackend& operator=(const SdlMixerBackend&) = delete;

    void Start(const AudioEmitter& emitter) override;
    void Stop(const AudioEmitter& emitter) override;
    void SetPaused(const AudioEmitter& emitter, bool paused) override;
    void SetVolume(const AudioEmitter& emitter, float volume) override;
    // SDL_mixer's panning effect with AudioBackend::PanGains.
    void SetPan(const AudioEmitter& emitter, float pan) override;
    void SetAllPaused(bool paused) override;

    // Channels held by emitters between Start and Stop (one that ran out but was not stopped counts).
    int channelsInUse() const { return static_cast<int>(_voices.size()); }
    // Channels the mixer has allocated; grows when more emitters play at once, never shrinks.
    int channelsAllocated() const { return _allocated; }
    // The mixer channel of the emitter, or -1 when it holds none.
    int ChannelOf(const AudioEmitter& emitter) const;

    // Channels for another user of the device (a sound pool), never handed to emitters and left alone
    // by the listener's pause until they are given back.
    std::vector<int> ReserveChannels(int count);
    void ReturnChannels(const std::vector<int>& channels);

private:
    SdlMixerBackend() = default;

    struct Voice {
        int channel = -1;
        bool paused = false; // the emitter's own pause
    };

    // The cached samples for the path; null (warned once) when they do not load.
    Mix_Chunk* ChunkFor(const std::string& path);
    int TakeChannel();
    void Release(std::map<const AudioEmitter*, Voice>::iterator voice);

    std::map<const AudioEmitter*, Voice> _voices;
    std::map<std::string, Mix_Chunk*> _chunks; // null for a file that did not load
    std::vector<int> _freeChannels;
    int _allocated = 0;
    bool _allPaused = false;
};

} // namespace engine
