/*
 * Drives an Android SoundPool over the platform bridge with two shared tables, one from sound name
 * to pool sound id and one from channel to playing stream id. The first player's Awake builds the
 * pool, then finds where the assets live. Load fills the name table, Play looks a name up there
 * and notes the stream on its channel, and Stop takes that stream off again. Loads made before
 * that Awake are dropped, because without a pool nothing is recorded. OnDestroy of the same player
 * releases the pool and empties both tables.
 */
#include "game/audio/AudioPlayer.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "engine/core/Log.h"
#include "engine/platform/AppInfo.h"
#include "engine/platform/bridge/LocalRef.h"
#include "engine/platform/bridge/PlatformBridge.h"
#include "game/state/SoundData.h"

// Every call into the platform can fail as a platform exception does (BridgeError). Pool creation
// and loading guard their calls as the platform code always has; the other operations guard theirs
// too, so a failing pool costs an error line and never the frame.

using engine::bridge::Handle;
using engine::bridge::LocalRef;
using engine::bridge::PlatformBridge;

namespace {

constexpr const char* EXPANSION_SUPPORT = "com.android.vending.expansion.zipfile.APKExpansionSupport";
// Tells where the assets live: a path ending "main.1.obb!/assets" selects the expansion file, one
// ending "base.apk!/assets" the asset manager.
constexpr std::string_view OBB_SUFFIX = ".obb!/assets";

void LogFailure(const char* operation, const std::exception& error) {
    engine::Log::Error(std::string("AudioPlayer ") + operation + ": " + error.what());
}

} // namespace

void AudioPlayer::Awake() {
    // A later player leaves before Initialize, which would otherwise empty the tables and lose the
    // ids of the sounds already loaded.
    if (instance) {
        return;
    }
    instance = this;
    Initialize();
}

void AudioPlayer::OnDestroy() {
    // Later players get here too when they are destroyed; without this test one of them would
    // release the pool the first still uses.
    if (instance.get() != this) {
        return;
    }
    Destroy();
    instance.Reset();
}

void AudioPlayer::Initialize() {
    dictionary.clear();
    // Clamped before the cast, as a negative count would become a huge size. With the default 8,
    // channels 0 to 7 exist; with -3, none do.
    streams.assign(static_cast<std::size_t>(std::max(numChannels, 0)), AudioPlayerData{});
    paused = false;
    hasObb = false;
    assets = Handle{};
    androidSoundPool = Handle{};
    InitUseSoundPoolBuilder();
    // Without a pool nothing reads the assets.
    if (!androidSoundPool) {
        return;
    }
    try {
        PlatformBridge& java = PlatformBridge::Require();
        LocalRef activity(java,
                          java.GetStaticObjectField(PlatformBridge::PLAYER_CLASS, PlatformBridge::CURRENT_ACTIVITY));
        const std::string& streaming = engine::AppInfo::paths().streamingAssetsPath;
        if (streaming.size() >= OBB_SUFFIX.size() && streaming.ends_with(OBB_SUFFIX)) {
            // Load picks its call by this flag, since the zip file and the asset manager open a
            // sound through different methods.
            hasObb = true;
            LocalRef packageManager(java, java.CallObject(activity.get(), "getPackageManager"));
            const std::string packageName = java.CallString(activity.get(), "getPackageName");
            LocalRef info(java, java.CallObject(packageManager.get(), "getPackageInfo", {packageName, 0}));
            const int versionCode = java.GetIntField(info.get(), "versionCode");
            // The app's version code goes in as the version of the main expansion file and 0 as
            // that of the patch file, so the main file must carry the same version as the app.
            assets =
                java.CallStaticObject(EXPANSION_SUPPORT, "getAPKExpansionZipFile", {activity.get(), versionCode, 0});
            if (!assets) {
                engine::Log::Error("AudioPlayer: no expansion file for version " + std::to_string(versionCode) +
                                   " of " + packageName);
            }
        } else {
            assets = java.CallObject(activity.get(), "getAssets");
        }
    } catch (const std::exception& error) {
        // The pool stays after a failure here, so sounds given by file path can still load.
        LogFailure("assets", error);
    }
}

// Works in two steps, because the pool's builder needs finished audio attributes. The pool handle
// is assigned only by the last call, so a failure at any step leaves it as it was.
void AudioPlayer::InitUseSoundPoolBuilder() {
    try {
        PlatformBridge& java = PlatformBridge::Require();
        // Declared outside the block so that it outlives the first builder's LocalRef and can be
        // handed to the second builder.
        Handle attributes;
        {
            LocalRef builder(java, java.NewObject("android.media.AudioAttributes$Builder"));
            java.CallVoid(builder.get(), "setUsage", {static_cast<int>(UsageType::USAGE_GAME)});
            java.CallVoid(builder.get(), "setContentType", {static_cast<int>(ContentType::CONTENT_TYPE_MUSIC)});
            attributes = java.CallObject(builder.get(), "build");
        }
        LocalRef attributesRef(java, attributes);
        if (!attributes) {
            engine::Log::Error("android.media.AudioAttributes == null");
        } else {
            LocalRef builder(java, java.NewObject("android.media.SoundPool$Builder"));
            java.CallVoid(builder.get(), "setAudioAttributes", {attributes});
            // One stream per channel: Play stops a channel before reusing it, so the pool has room
            // for every channel to sound at once.
            java.CallVoid(builder.get(), "setMaxStreams", {numChannels});
            androidSoundPool = java.CallObject(builder.get(), "build");
        }
    } catch (const std::exception& error) {
        engine::Log::Error(error.what());
    }
    // Runs after a caught error too, so a refused pool gives two log lines, the cause and then
    // this one.
    if (!androidSoundPool) {
        engine::Log::Error("android.media.SoundPool == null");
    }
}

// Fills the same handle in one constructor call: stream limit, stream type 3, quality 0. A failure
// is logged and leaves the handle unchanged.
void AudioPlayer::InitSoundPoolNormal() {
    try {
        androidSoundPool = PlatformBridge::Require().NewObject(
            "android.media.SoundPool", {numChannels, static_cast<int>(StreamType::STREAM_MUSIC),
                                        static_cast<int>(SoundPoolConvertQuality::RESERVATION)});
    } catch (const std::exception& error) {
        engine::Log::Error(error.what());
    }
}

void AudioPlayer::Load(const std::string& name, bool isStreamingAsset, AudioType /*type*/) {
    if (!androidSoundPool) {
        return;
    }
    try {
        // Loading again would overwrite the recorded id, and UnLoad could then no longer free the
        // first one.
        if (dictionary.contains(name)) {
            return;
        }
        PlatformBridge& java = PlatformBridge::Require();
        int soundId = 0;
        if (isStreamingAsset) {
            // Inside the expansion zip the entries keep their "assets/" folder, while the asset
            // manager's names start below it: "hit.wav" is opened as "assets/hit.wav" in the first
            // case and as "hit.wav" in the second.
            LocalRef descriptor(java, hasObb ? java.CallObject(assets, "getAssetFileDescriptor", {"assets/" + name})
                                             : java.CallObject(assets, "openFd", {name}));
            soundId = java.CallInt(androidSoundPool, "load", {descriptor.get(), 1});
        } else {
            soundId = java.CallInt(androidSoundPool, "load", {name, 1});
        }
        // The pool answers 0 on failure, and such a name stays out of the table so that it can be
        // tried again. A nonzero id comes back before decoding has ended, so a Play straight after
        // may still get no stream.
        if (soundId != 0) {
            dictionary[name] = AudioPlayerData{soundId, true};
        }
    } catch (const std::exception& error) {
        engine::Log::Error("AudioPlayer Load " + name + " " + error.what());
    }
}

void AudioPlayer::UnLoad(const std::string& name) {
    auto it = dictionary.find(name);
    if (it == dictionary.end()) {
        return;
    }
    // Copied first, because erase ends the iterator's life. The name goes from the table even if
    // the pool's call then fails, so it can be loaded anew.
    const AudioPlayerData entry = it->second;
    dictionary.erase(it);
    if (!androidSoundPool || !entry.flag) {
        return;
    }
    try {
        PlatformBridge::Require().CallBool(androidSoundPool, "unload", {entry.id});
    } catch (const std::exception& error) {
        LogFailure("UnLoad", error);
    }
}

// Guards the indexing in Play and Stop. With 8 channels, 7 passes and 8 is logged as outside 0..7;
// `operation` names the caller in that line.
bool AudioPlayer::ValidChannel(int channel, const char* operation) {
    if (channel >= 0 && channel < static_cast<int>(streams.size())) {
        return true;
    }
    engine::Log::Error(std::string("AudioPlayer ") + operation + ": channel " + std::to_string(channel) +
                       " is outside 0.." + std::to_string(static_cast<int>(streams.size()) - 1) + ", ignored");
    return false;
}

void AudioPlayer::Play(int channel, const std::string& name, float /*volume*/, bool loop, float pitch) {
    // Read once per call, so a later change of the stored volume does not reach a stream already
    // playing.
    const float v = SoundData::SFXVolume();
    if (!androidSoundPool || !ValidChannel(channel, "Play")) {
        return;
    }
    // Comes before the lookup, so the old sound ends even when the new name is unknown. It also
    // zeroes the channel's stream id, which then stays 0 if the play below fails.
    Stop(channel);
    auto it = dictionary.find(name);
    if (it == dictionary.end() || !it->second.flag) {
        return;
    }
    try {
        // The arguments are sound id, left and right volume, priority, loop count and rate. A loop
        // count of -1 repeats until stopped, 0 plays once.
        const int streamId =
            PlatformBridge::Require().CallInt(androidSoundPool, "play", {it->second.id, v, v, 0, loop ? -1 : 0, pitch});
        if (streamId != 0) {
            streams[static_cast<std::size_t>(channel)].id = streamId;
        }
    } catch (const std::exception& error) {
        LogFailure("Play", error);
    }
}

void AudioPlayer::Stop(int channel) {
    if (!androidSoundPool || !ValidChannel(channel, "Stop")) {
        return;
    }
    AudioPlayerData& stream = streams[static_cast<std::size_t>(channel)];
    if (stream.id == 0) {
        return;
    }
    // The id is cleared before the call, so a failing stop is not repeated and a second Stop on
    // the channel returns early.
    const int streamId = std::exchange(stream.id, 0);
    try {
        PlatformBridge::Require().CallVoid(androidSoundPool, "stop", {streamId});
    } catch (const std::exception& error) {
        LogFailure("Stop", error);
    }
}

void AudioPlayer::Pause() {
    if (!androidSoundPool || paused) {
        return;
    }
    // Set before the call: even if autoPause fails, the next Resume still runs its branch.
    paused = true;
    try {
        PlatformBridge::Require().CallVoid(androidSoundPool, "autoPause");
    } catch (const std::exception& error) {
        LogFailure("Pause", error);
    }
}

void AudioPlayer::Resume() {
    if (!androidSoundPool || !paused) {
        return;
    }
    paused = false;
    if (GetSound()) {
        try {
            PlatformBridge::Require().CallVoid(androidSoundPool, "autoResume");
        } catch (const std::exception& error) {
            LogFailure("Resume", error);
        }
        return;
    }
    // With sound off, the paused streams are ended and their channels cleared, so no later Resume
    // can bring them back.
    for (int c = 0; c < static_cast<int>(streams.size()); ++c) {
        Stop(c);
    }
}

bool AudioPlayer::GetSound() {
    return instance && instance->sound;
}

// Changes the flag alone: what is playing goes on, and the next Resume acts on the new value.
void AudioPlayer::SetSound(bool on) {
    if (instance) {
        instance->sound = on;
    }
}

void AudioPlayer::Destroy() {
    if (androidSoundPool) {
        // Uses Current and tests for null, so shutting down without a bridge still clears the
        // state below.
        if (PlatformBridge* java = PlatformBridge::Current()) {
            try {
                java->CallVoid(androidSoundPool, "release");
            } catch (const std::exception& error) {
                LogFailure("Destroy", error);
            }
            // Outside the try, so both handles are given back even when the pool's release fails.
            // Initialize fetches `assets` only once a pool exists, so the pool test covers both.
            java->Release(androidSoundPool);
            java->Release(assets);
        }
        androidSoundPool = Handle{};
    }
    assets = Handle{};
    hasObb = false;
    paused = false;
    streams.clear();
    dictionary.clear();
}
