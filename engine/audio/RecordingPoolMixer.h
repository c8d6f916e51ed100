#pragma once

#include <cstddef>
#include <deque>
#include <map>
#include <vector>

#include "engine/audio/PoolMixer.h"

namespace engine {

// The sound pool's output for headless runs and tests: nothing is heard, every call is recorded.
// A voice plays until it is halted or replaced (silence has no length). Samples must look like a
// sound file (a WAV, Ogg, FLAC or MP3 header) so a broken asset fails here as it would in the window.
class RecordingPoolMixer final : public PoolMixer {
public:
    enum class Op { Open, Close, Load, Free, Play, Halt, PauseAll, ResumeAll };

    struct Call {
        Op op;
        int voice = -1;
        int sample = 0;
        float left = 0.0f;
        float right = 0.0f;
        int loops = 0;
        float rate = 1.0f;
    };

    // The newest calls kept; older ones drop out so a long run holds bounded memory.
    static constexpr std::size_t KEPT_CALLS = 4096;

    bool Open(int voices, std::string* error) override;
    void Close() override;
    bool LoadSample(int sample, std::span<const std::uint8_t> bytes, std::string* error) override;
    void FreeSample(int sample) override;
    bool Play(int voice, int sample, float left, float right, int loops, float rate) override;
    void Halt(int voice) override;
    bool IsPlaying(int voice) const override;
    void PauseAll() override;
    void ResumeAll() override;

    const std::deque<Call>& calls() const { return _calls; }
    // Recorded calls of one kind, oldest first.
    std::vector<Call> CallsOf(Op op) const;
    // Every call made, including those no longer kept.
    std::size_t callCount() const { return _callCount; }
    void ClearCalls() { _calls.clear(); }

    int voices() const { return static_cast<int>(_voices.size()); }
    int samplesLoaded() const { return static_cast<int>(_samples.size()); }
    bool IsPaused(int voice) const;
    // The sample on a voice, 0 when none.
    int SampleOn(int voice) const;

private:
    struct Voice {
        int sample = 0; // 0 = silent
        bool paused = false;
    };

    void Record(Call call);
    bool ValidVoice(int voice) const { return voice >= 0 && voice < static_cast<int>(_voices.size()); }

    std::vector<Voice> _voices;
    std::map<int, std::size_t> _samples; // sample -> its size in bytes
    std::deque<Call> _calls;
    std::size_t _callCount = 0;
};

} // namespace engine
