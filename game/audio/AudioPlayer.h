#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/platform/bridge/BridgeValue.h"
#include "game/audio/AudioPlayerData.h"

// Plays short effects through the platform's native sound pool, reached over the platform bridge.
// Sounds are loaded once by file name from the app's assets (or its expansion file when the assets
// live there) and played on one of `numChannels` channels; starting a sound on a channel stops what
// it played. The state is static and shared by the whole app: the first player created initialises
// it, later ones stay inert while it lives, and its destruction releases the pool.
//
// Without a pool (no bridge, or the platform refused one) every operation returns at once. A channel
// outside [0, numChannels) is ignored with an error line.
class AudioPlayer : public engine::Component {
public:
    // The platform's constants the player passes.
    enum class StreamType { STREAM_MUSIC = 3 };
    enum class SoundPoolConvertQuality { RESERVATION = 0 };
    enum class UsageType { USAGE_MEDIA = 1, USAGE_GAME = 14 };
    enum class ContentType { CONTENT_TYPE_MUSIC = 2 };
    // The kind of a sound file; accepted by Load and ignored, the pool reads the file's own header.
    enum class AudioType { UNKNOWN = 0, WAV, MPEG, OGGVORBIS };

    // Channels, and the pool's limit of simultaneous streams; read by Initialize.
    int numChannels = 8;
    // Sound switched on; decides what Resume does.
    bool sound = true;

    static inline engine::Ref<AudioPlayer> instance;
    // Sound name -> pool sound id, one entry per loaded name.
    static inline std::map<std::string, AudioPlayerData> dictionary;
    // Per channel, the stream id now playing.
    static inline std::vector<AudioPlayerData> streams;
    // The asset manager, or the expansion zip file when hasObb.
    static inline engine::bridge::Handle assets;
    static inline bool hasObb = false;
    static inline engine::bridge::Handle androidSoundPool;
    static inline bool paused = false;

    // The first player becomes the instance and initialises; later ones do nothing.
    void Awake() override;
    // The instance releases the pool and clears the shared state.
    void OnDestroy() override;

    void Initialize();
    // Builds the pool with the builder calls; logs and leaves no pool when the platform refuses.
    void InitUseSoundPoolBuilder();
    // The older constructor; Initialize does not use it.
    void InitSoundPoolNormal();

    // Loads a sound once: from the assets by name when `isStreamingAsset`, else from a file path. A
    // second load of a loaded name keeps the first; a failure is logged and records nothing.
    static void Load(const std::string& name, bool isStreamingAsset = true, AudioType type = AudioType::UNKNOWN);
    static void UnLoad(const std::string& name);
    // Stops the channel, then plays the loaded sound there at the stored effect volume (the `volume`
    // argument does not change the loudness). An unloaded name leaves the channel silent.
    static void Play(int channel, const std::string& name, float volume = 1.0f, bool loop = false, float pitch = 1.0f);
    static void Stop(int channel);
    // Pause and resume the whole pool, once each: a second Pause, or a Resume without one, does
    // nothing. With `sound` off, Resume stops every channel instead.
    static void Pause();
    static void Resume();
    static bool GetSound();
    static void SetSound(bool sound);

    // Releases the pool and drops the tables; every operation then returns at once.
    void Destroy();

private:
    // False, with an error line, for a channel outside the channel array.
    static bool ValidChannel(int channel, const char* operation);
};
