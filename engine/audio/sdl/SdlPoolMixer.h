#pragma once

#include <map>
#include <vector>

#include "engine/audio/PoolMixer.h"

struct Mix_Chunk;

namespace engine {

class SdlMixerBackend;

// A sound pool's voices on SDL_mixer channels of the open device: a chunk per sample, a channel per
// voice, taken from the backend so the emitters never share them. Pausing all pauses only these
// channels, and the listener's pause leaves them alone. SDL_mixer plays at one speed, so the rate is
// not heard. The backend must outlive the mixer.
class SdlPoolMixer final : public PoolMixer {
public:
    explicit SdlPoolMixer(SdlMixerBackend& device) : _device(device) {}
    ~SdlPoolMixer() override;
    SdlPoolMixer(const SdlPoolMixer&) = delete;
    SdlPoolMixer& operator=(const SdlPoolMixer&) = delete;

    bool Open(int voices, std::string* error) override;
    void Close() override;
    bool LoadSample(int sample, std::span<const std::uint8_t> bytes, std::string* error) override;
    void FreeSample(int sample) override;
    bool Play(int voice, int sample, float left, float right, int loops, float rate) override;
    void Halt(int voice) override;
    bool IsPlaying(int voice) const override;
    void PauseAll() override;
    void ResumeAll() override;

    // The mixer channel of a voice, -1 for none.
    int ChannelOf(int voice) const;
    bool IsPaused(int voice) const;

private:
    SdlMixerBackend& _device;
    std::vector<int> _channels; // voice -> mixer channel
    std::map<int, Mix_Chunk*> _chunks;
};

} // namespace engine
