/*
 * Plays sounds over a fixed set of mixer voices. Loading gives a sound number; playing picks a
 * voice for it and returns a stream number, which stopping maps back to the voice. The voice table
 * here must match what the mixer is doing, so both are updated together. After release the pool
 * accepts no further calls.
 */
#include "engine/platform/bridge/DesktopSoundPool.h"

#include <algorithm>

#include "engine/platform/bridge/BridgeError.h"
#include "engine/platform/bridge/DesktopAssetFile.h"
#include "engine/platform/bridge/RegistryBridge.h"

namespace engine::bridge {

// Throws before any voice exists if the count, the mixer or the output is unusable, so a
// constructed pool has an open mixer and at least one voice.
DesktopSoundPool::DesktopSoundPool(std::unique_ptr<PoolMixer> mixer, int maxStreams) : _mixer(std::move(mixer)) {
    if (maxStreams < 1) {
        throw BridgeError("Strictly positive value required for the maximum number of streams");
    }
    if (!_mixer) {
        throw BridgeError("SoundPool: no sound output");
    }
    std::string error;
    if (!_mixer->Open(maxStreams, &error)) {
        throw BridgeError("SoundPool: " + error);
    }
    _voices.resize(static_cast<std::size_t>(maxStreams));
}

DesktopSoundPool::~DesktopSoundPool() {
    Release();
}

Value DesktopSoundPool::Call(RegistryBridge& bridge, std::string_view method, const Args& args) {
    // Covers release as well: a second release through the bridge throws, while Release itself may
    // be repeated.
    if (_released) {
        throw BridgeError(std::string(method) + ": the SoundPool was released");
    }
    if (method == "load") {
        ExpectCount(args, 2, method);
        IntArg(args, 1, method); // priority: no effect, as on the platform
        // The count check above guarantees that args[0] exists. A string is a file path and is
        // read directly, without the asset folders; anything else must be an asset descriptor.
        if (std::holds_alternative<std::string>(args[0])) {
            const std::string path = StringArg(args, 0, method);
            return Load(DesktopAssetFile::ReadFile(path), path);
        }
        auto file = bridge.ResolveAs<DesktopAssetFile>(ObjectArg(args, 0, method), "load: the file descriptor");
        return Load(file->bytes(), file->name());
    }
    if (method == "play") {
        ExpectCount(args, 6, method);
        return Play(IntArg(args, 0, method), FloatArg(args, 1, method), FloatArg(args, 2, method),
                    IntArg(args, 3, method), IntArg(args, 4, method), FloatArg(args, 5, method));
    }
    if (method == "stop") {
        ExpectCount(args, 1, method);
        Stop(IntArg(args, 0, method));
        return std::monostate{};
    }
    if (method == "autoPause" || method == "autoResume") {
        ExpectCount(args, 0, method);
        if (method == "autoPause") {
            _mixer->PauseAll();
        } else {
            _mixer->ResumeAll();
        }
        return std::monostate{};
    }
    if (method == "unload") {
        ExpectCount(args, 1, method);
        return Unload(IntArg(args, 0, method));
    }
    if (method == "release") {
        ExpectCount(args, 0, method);
        Release();
        return std::monostate{};
    }
    NoSuchMethod(method);
}

int DesktopSoundPool::Load(std::span<const std::uint8_t> bytes, std::string_view what) {
    const int sound = _nextSound;
    std::string error;
    if (!_mixer->LoadSample(sound, bytes, &error)) {
        throw BridgeError("cannot decode " + std::string(what) + ": " + error);
    }
    // The number advances only after a successful load, so a sound that fails to decode uses none
    // up.
    ++_nextSound;
    _sounds.insert(sound);
    return sound;
}

// Gives a free voice, or else the one to take over, or -1. Candidates rank by lowest priority,
// then by oldest play. With priorities 1, 3, 1 and orders 5, 2, 4, voice 2 is chosen; a new sound
// of priority 1 takes it, one of priority 0 gets -1.
int DesktopSoundPool::TakeVoice(int priority) {
    int best = -1;
    for (int v = 0; v < maxStreams(); ++v) {
        Voice& voice = _voices[static_cast<std::size_t>(v)];
        // Finished sounds are noticed only here, when a voice is next needed; until then their
        // entry stays in the table.
        if (voice.stream == 0 || !_mixer->IsPlaying(v)) {
            voice = Voice{};
            return v;
        }
        const Voice* b = best < 0 ? nullptr : &_voices[static_cast<std::size_t>(best)];
        if (!b || voice.priority < b->priority || (voice.priority == b->priority && voice.order < b->order)) {
            best = v;
        }
    }
    if (best >= 0 && _voices[static_cast<std::size_t>(best)].priority <= priority) {
        return best;
    }
    return -1;
}

int DesktopSoundPool::Play(int sound, float left, float right, int priority, int loop, float rate) {
    // Failure to play is reported as stream 0, not thrown. Zero also marks a free voice, so it
    // must not be used as a real stream.
    if (!_sounds.contains(sound)) {
        return 0;
    }
    const int voice = TakeVoice(priority);
    if (voice < 0) {
        return 0;
    }
    const float l = std::clamp(left, 0.0f, 1.0f);
    const float r = std::clamp(right, 0.0f, 1.0f);
    // Out-of-range values are pulled in, not refused: volume 1.5 plays at 1, rate 3 at 2, loop -5
    // as -1.
    if (!_mixer->Play(voice, sound, l, r, std::max(loop, -1), std::clamp(rate, 0.5f, 2.0f))) {
        // The voice may have been taken from another sound, so its old entry is cleared and that
        // stream number no longer matches.
        _voices[static_cast<std::size_t>(voice)] = Voice{};
        return 0;
    }
    const int stream = _nextStream++;
    // The rising play count is what makes the oldest of equal priorities recognisable in
    // TakeVoice.
    _voices[static_cast<std::size_t>(voice)] = Voice{stream, priority, ++_plays};
    return stream;
}

void DesktopSoundPool::Stop(int stream) {
    if (stream == 0) {
        return;
    }
    // A stream that has ended or lost its voice may match nothing, and the call then does nothing.
    for (int v = 0; v < maxStreams(); ++v) {
        if (_voices[static_cast<std::size_t>(v)].stream == stream) {
            _mixer->Halt(v);
            _voices[static_cast<std::size_t>(v)] = Voice{};
            return;
        }
    }
}

bool DesktopSoundPool::Unload(int sound) {
    // An unknown or already unloaded number gives false and does not reach the mixer.
    if (_sounds.erase(sound) == 0) {
        return false;
    }
    _mixer->FreeSample(sound);
    return true;
}

void DesktopSoundPool::Release() {
    if (_released) {
        return;
    }
    // Set first, so the destructor's call after an explicit release returns early and the mixer is
    // closed once.
    _released = true;
    if (_mixer) {
        _mixer->Close();
    }
    _sounds.clear();
    std::fill(_voices.begin(), _voices.end(), Voice{});
}

} // namespace engine::bridge
