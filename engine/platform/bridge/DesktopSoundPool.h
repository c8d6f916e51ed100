#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <span>
#include <string_view>
#include <vector>

#include "engine/audio/PoolMixer.h"
#include "engine/platform/bridge/BridgeObject.h"

namespace engine::bridge {

// "android.media.SoundPool" over a PoolMixer: a sample per sound id, a voice per stream, at most
// `maxStreams` streams at once.
//
// Methods: load(descriptor or path, priority) → sound id; play(sound id, left, right, priority,
// loop, rate) → stream id, 0 when the sound is unknown or every voice holds a stream of higher
// priority; stop(stream id); autoPause(); autoResume(); unload(sound id) → bool; release().
// Sound and stream ids start at 1 and are never reused. A full pool takes the voice of the lowest
// priority stream, the oldest among equals. A stream id that ended or was replaced stops nothing.
// A load that cannot be decoded throws; so does any call after release.
class DesktopSoundPool final : public BridgeObject {
public:
    static constexpr std::string_view CLASS = "android.media.SoundPool";

    // Throws BridgeError when maxStreams < 1 or the mixer cannot open that many voices.
    DesktopSoundPool(std::unique_ptr<PoolMixer> mixer, int maxStreams);
    // Closes the mixer when release was not called.
    ~DesktopSoundPool() override;

    std::string_view className() const override { return CLASS; }
    Value Call(RegistryBridge& bridge, std::string_view method, const Args& args) override;

    int maxStreams() const { return static_cast<int>(_voices.size()); }
    bool released() const { return _released; }

private:
    struct Voice {
        int stream = 0; // 0 = none
        int priority = 0;
        std::uint64_t order = 0; // when it started
    };

    int Load(std::span<const std::uint8_t> bytes, std::string_view what);
    int Play(int sound, float left, float right, int priority, int loop, float rate);
    void Stop(int stream);
    bool Unload(int sound);
    void Release();
    // The voice for a new stream of `priority`, -1 when none may be taken.
    int TakeVoice(int priority);

    std::unique_ptr<PoolMixer> _mixer;
    std::vector<Voice> _voices;
    std::set<int> _sounds;
    int _nextSound = 1;
    int _nextStream = 1;
    std::uint64_t _plays = 0;
    bool _released = false;
};

} // namespace engine::bridge
