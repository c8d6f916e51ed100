#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class PoolMixer;
}

namespace engine::bridge {

class RegistryBridge;

// The platform classes the game's sound pool player uses, for a desktop run:
//
//   "android.media.AudioAttributes$Builder"   setUsage, setContentType, build
//   "android.media.SoundPool$Builder"         setAudioAttributes, setMaxStreams, build
//   "android.media.SoundPool"                 new (maxStreams, streamType, quality); see DesktopSoundPool
//   PlatformBridge::PLAYER_CLASS              static field "currentActivity"
//   the activity                              getAssets, getPackageManager, getPackageName
//   "android.content.pm.PackageManager"       getPackageInfo(name, flags), whose "versionCode" is read
//   "android.content.res.AssetManager"        openFd(name): a file of the asset folders
//   "com.android.vending.expansion.zipfile.APKExpansionSupport"
//                                             static getAPKExpansionZipFile(activity, main, patch)
//
// The sound goes to a mixer made per pool by `mixer` (a silent recording one when unset).
class DesktopBridge {
public:
    static constexpr const char* EXPANSION_SUPPORT_CLASS = "com.android.vending.expansion.zipfile.APKExpansionSupport";

    struct Settings {
        // Where the asset manager reads, searched in order. Names are relative and may not leave
        // these folders.
        std::vector<std::filesystem::path> assetFolders;
        // Where the expansion files lie, named as on the platform: main.<version>.<package>.obb and
        // patch.<version>.<package>.obb.
        std::filesystem::path expansionFolder;
        std::string packageName = "app";
        int versionCode = 1;
        std::function<std::unique_ptr<PoolMixer>()> mixer;
    };

    DesktopBridge() = delete;

    // Registers the classes on `bridge`; it holds the settings from then on.
    static void Register(RegistryBridge& bridge, Settings settings);

    // The expansion file's name for a version ("main" or "patch" kind).
    static std::string ExpansionFileName(const std::string& kind, int version, const std::string& packageName);
};

} // namespace engine::bridge
