#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/RecordingPoolMixer.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/AppInfo.h"
#include "engine/platform/bridge/DesktopBridge.h"
#include "engine/platform/bridge/RegistryBridge.h"
#include "engine/store/SettingsStore.h"
#include "game/audio/AudioPlayer.h"
#include "support/SoundFiles.h"
#include "support/TempDir.h"
#include "support/TestWorld.h"

// A test world with the desktop platform bridge installed: the asset folder `assets()` (holding
// the given sound files), expansion files looked for in `obb()`, the sound pool's mixer recording
// its calls, and a fresh settings store for the volumes. `bridge` is left out for the "no bridge"
// platform.
class SoundPoolWorld : public TestWorld {
public:
    static constexpr const char* PACKAGE = "test.app";
    static constexpr int VERSION = 5;

    explicit SoundPoolWorld(const std::vector<std::string>& assetFiles = {"click.mp3", "coin.mp3"},
                            bool withBridge = true, std::vector<std::filesystem::path> assetFolders = {}) {
        engine::SettingsStore::SetShared(&store);
        for (const std::string& name : assetFiles) {
            soundfiles::Write(assets() / name, soundfiles::Wav());
        }
        engine::bridge::DesktopBridge::Settings settings;
        settings.assetFolders = assetFolders.empty() ? std::vector{assets()} : std::move(assetFolders);
        settings.expansionFolder = obb();
        settings.packageName = PACKAGE;
        settings.versionCode = VERSION;
        settings.mixer = [this] {
            auto mixer = std::make_unique<engine::RecordingPoolMixer>();
            mixers.push_back(mixer.get());
            return mixer;
        };
        engine::bridge::DesktopBridge::Register(bridge, std::move(settings));
        if (withBridge) {
            engine::bridge::PlatformBridge::SetCurrent(&bridge);
        }
        SetStreamingAssets(assets().string());
    }
    ~SoundPoolWorld() {
        engine.UnloadAll();
        engine::bridge::PlatformBridge::SetCurrent(nullptr);
        engine::SettingsStore::SetShared(nullptr);
        engine::AppInfo::SetPaths({});
    }

    static void SetStreamingAssets(std::string path) {
        engine::AppInfo::Paths paths = engine::AppInfo::paths();
        paths.streamingAssetsPath = std::move(path);
        engine::AppInfo::SetPaths(paths);
    }

    std::filesystem::path assets() const { return dir.path() / "assets"; }
    std::filesystem::path obb() const { return dir.path() / "obb"; }

    // A player on its own object, initialised with `channels` channels.
    AudioPlayer& AddPlayer(int channels = 8, const std::string& name = "AudioPlayer") {
        engine::SceneObject& o = engine::CreateObject(name);
        o.SetActive(false); // so the channel count is set before it wakes
        auto& player = o.AddComponent<AudioPlayer>();
        player.numChannels = channels;
        o.SetActive(true);
        return player;
    }

    // The mixer of the newest pool.
    engine::RecordingPoolMixer& mixer() { return *mixers.back(); }
    std::vector<engine::RecordingPoolMixer::Call> Calls(engine::RecordingPoolMixer::Op op) {
        return mixer().CallsOf(op);
    }

    TempDir dir;
    engine::SettingsStore store;
    engine::bridge::RegistryBridge bridge;
    std::vector<engine::RecordingPoolMixer*> mixers;
};
