/*
 * Keeps the state a mixer would have, its voices and loaded samples, and logs the calls that took
 * effect. Play needs an opened voice and a loaded sample, so Open and LoadSample come first.
 * Refused calls, such as a Play on an unknown voice, return early and leave no record. Close drops
 * voices and samples but keeps the log.
 */
#include "engine/audio/RecordingPoolMixer.h"

#include <algorithm>
#include <cstring>

namespace engine {
namespace {

bool StartsWith(std::span<const std::uint8_t> bytes, std::size_t at, const char* magic) {
    const std::size_t n = std::strlen(magic);
    // The size is checked first, so short input is not read past its end.
    return bytes.size() >= at + n && std::memcmp(bytes.data() + at, magic, n) == 0;
}

// The container headers the window's mixer decodes.
bool LooksLikeSound(std::span<const std::uint8_t> bytes) {
    // Bytes 4 to 7 hold a size that varies by file, so the two marks are checked apart.
    if (StartsWith(bytes, 0, "RIFF") && StartsWith(bytes, 8, "WAVE")) {
        return true;
    }
    if (StartsWith(bytes, 0, "OggS") || StartsWith(bytes, 0, "fLaC") || StartsWith(bytes, 0, "ID3")) {
        return true;
    }
    // A bare MP3 frame: eleven sync bits.
    return bytes.size() >= 2 && bytes[0] == 0xFF && (bytes[1] & 0xE0) == 0xE0;
}

} // namespace

void RecordingPoolMixer::Record(Call call) {
    ++_callCount;
    _calls.push_back(call);
    // The count goes on rising as old calls drop out: after 5000 calls it reads 5000 while 4096
    // are kept.
    if (_calls.size() > KEPT_CALLS) {
        _calls.pop_front();
    }
}

bool RecordingPoolMixer::Open(int voices, std::string* error) {
    if (voices < 1) {
        if (error) {
            *error = "a pool needs at least one voice";
        }
        return false;
    }
    // Opening again silences every voice but leaves the samples loaded.
    _voices.assign(static_cast<std::size_t>(voices), Voice{});
    Record({Op::Open, voices});
    return true;
}

void RecordingPoolMixer::Close() {
    _voices.clear();
    _samples.clear();
    Record({Op::Close});
}

bool RecordingPoolMixer::LoadSample(int sample, std::span<const std::uint8_t> bytes, std::string* error) {
    if (!LooksLikeSound(bytes)) {
        if (error) {
            *error = bytes.empty() ? "the file is empty" : "the bytes are no sound file (WAV, Ogg, FLAC or MP3)";
        }
        return false;
    }
    // Only the size is stored. A voice already on this number keeps playing.
    _samples[sample] = bytes.size();
    Record({Op::Load, -1, sample});
    return true;
}

void RecordingPoolMixer::FreeSample(int sample) {
    if (_samples.erase(sample) == 0) {
        return;
    }
    // Voices on the freed sample fall silent here; otherwise IsPlaying would still report them.
    for (Voice& v : _voices) {
        if (v.sample == sample) {
            v = Voice{};
        }
    }
    Record({Op::Free, -1, sample});
}

bool RecordingPoolMixer::Play(int voice, int sample, float left, float right, int loops, float rate) {
    if (!ValidVoice(voice) || !_samples.contains(sample)) {
        return false;
    }
    // The new voice starts unpaused, even when PauseAll came before it.
    _voices[static_cast<std::size_t>(voice)] = Voice{sample, false};
    Record({Op::Play, voice, sample, left, right, loops, rate});
    return true;
}

void RecordingPoolMixer::Halt(int voice) {
    if (!ValidVoice(voice)) {
        return;
    }
    _voices[static_cast<std::size_t>(voice)] = Voice{};
    Record({Op::Halt, voice});
}

bool RecordingPoolMixer::IsPlaying(int voice) const {
    return ValidVoice(voice) && _voices[static_cast<std::size_t>(voice)].sample != 0;
}

bool RecordingPoolMixer::IsPaused(int voice) const {
    return IsPlaying(voice) && _voices[static_cast<std::size_t>(voice)].paused;
}

int RecordingPoolMixer::SampleOn(int voice) const {
    return ValidVoice(voice) ? _voices[static_cast<std::size_t>(voice)].sample : 0;
}

void RecordingPoolMixer::PauseAll() {
    for (Voice& v : _voices) {
        v.paused = v.sample != 0;
    }
    Record({Op::PauseAll});
}

void RecordingPoolMixer::ResumeAll() {
    for (Voice& v : _voices) {
        v.paused = false;
    }
    Record({Op::ResumeAll});
}

std::vector<RecordingPoolMixer::Call> RecordingPoolMixer::CallsOf(Op op) const {
    std::vector<Call> out;
    // Searches the kept calls only, so those dropped by Record or ClearCalls are absent.
    std::copy_if(_calls.begin(), _calls.end(), std::back_inserter(out), [op](const Call& c) { return c.op == op; });
    return out;
}

} // namespace engine
