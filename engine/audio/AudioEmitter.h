#pragma once

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace engine {

// Plays a clip on its object. Only an active and enabled emitter plays: Play on a disabled one does
// nothing, and disabling it, deactivating its object or destroying it stops it. Enabling one with
// playOnAwake plays it. Playback time advances in AudioSystem's BeginFrame by the unscaled frame
// time × pitch, except while paused by Pause() or AudioListener::SetPause; a clip that does not loop
// stops at its end, a looping one wraps round.
//
// A positional emitter is heard from the current AudioListener (see AudioSystem for the rules):
// panned towards its side and fainter with distance; the playing positional voices together are
// never louder than one voice at full volume, so a crowd of them cannot clip.
class AudioEmitter : public Component {
public:
    std::shared_ptr<const AudioClip> clip;
    float volume = 1.0f;
    bool loop = false;
    bool playOnAwake = false;
    bool mute = false; // plays on (time advances) without being heard
    float pitch = 1.0f;
    bool positional = false;
    // Full volume up to minDistance, then minDistance / distance; silent beyond maxDistance.
    // [Limits: 0 < minDistance <= maxDistance; others are taken as minDistance 1 and no maximum]
    float minDistance = 1.0f;
    float maxDistance = 1000.0f;

    ~AudioEmitter() override;

    // From the start, also when already playing. Nothing without a clip.
    void Play();
    void Pause();
    void UnPause();
    void Stop();
    // Started and not stopped, ended or paused by Pause(); the listener's pause does not count.
    bool isPlaying() const { return _playing && !_paused; }
    // Seconds into the clip; 0 when stopped.
    float time() const { return _time; }
    // 0 when muted, else volume × AudioListener::volume, each clamped to 0..1.
    float effectiveVolume() const;
    // effectiveVolume() × the positional gain (distance, direction, the cap); effectiveVolume()
    // itself for an emitter that is not positional. As of the audio system's last mix.
    float heardVolume() const { return effectiveVolume() * _gain; }
    // Left -1 .. right 1 as of the last mix; 0 for one that is not positional.
    float pan() const { return _pan; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AudioSystem;
    // Moves playback on by `seconds` of real time.
    void Advance(float seconds);
    void Unlist();

    bool _playing = false;
    bool _paused = false;
    float _time = 0.0f;
    float _gain = 1.0f;        // positional gain, the cap included
    float _pan = 0.0f;
    float _sentVolume = -1.0f; // the volume the backend last heard
    float _sentPan = 0.0f;
};

} // namespace engine
