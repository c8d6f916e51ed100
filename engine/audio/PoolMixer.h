#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace engine {

// Where a sound pool's streams sound: samples by number, and a fixed set of voices numbered from 0.
// The pool decides which voice a stream takes; the mixer only plays, halts and pauses them.
class PoolMixer {
public:
    virtual ~PoolMixer() = default;

    // Makes `voices` voices ready (at least 1). False with `error` set when the output cannot.
    virtual bool Open(int voices, std::string* error) = 0;
    // Halts every voice and frees every sample; the mixer may be opened again.
    virtual void Close() = 0;

    // Decodes an encoded sound file's bytes into sample `sample` (replacing one of that number).
    // False with `error` set when the bytes are no sound the mixer reads.
    virtual bool LoadSample(int sample, std::span<const std::uint8_t> bytes, std::string* error) = 0;
    // Halts the voices playing it first. An unknown sample is ignored.
    virtual void FreeSample(int sample) = 0;

    // Starts `sample` on `voice` from its beginning, halting what the voice played. Volumes 0..1 per
    // side; `loops` extra repeats, -1 for ever; `rate` 0.5..2 (a mixer that cannot change the speed
    // plays at 1). False when the voice or the sample is unknown.
    virtual bool Play(int voice, int sample, float left, float right, int loops, float rate) = 0;
    virtual void Halt(int voice) = 0;
    // Playing or paused, not yet ended or halted.
    virtual bool IsPlaying(int voice) const = 0;
    // Pauses every voice / resumes every voice this mixer paused.
    virtual void PauseAll() = 0;
    virtual void ResumeAll() = 0;
};

} // namespace engine
