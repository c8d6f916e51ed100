#include "engine/platform/bridge/DesktopBridge.h"

#include "engine/audio/RecordingPoolMixer.h"
#include "engine/platform/bridge/BridgeError.h"
#include "engine/platform/bridge/DesktopAssetFile.h"
#include "engine/platform/bridge/DesktopSoundPool.h"
#include "engine/platform/bridge/ExpansionZipFile.h"
#include "engine/platform/bridge/RegistryBridge.h"

namespace engine::bridge {
namespace {

namespace fs = std::filesystem;
using Settings = DesktopBridge::Settings;

// The immutable result of the attributes builder. Its values can be read back, but the sound pool
// builder does not pass them on to the pool.
class AudioAttributes final : public BridgeObject {
public:
    AudioAttributes(int usage, int contentType) : usage(usage), contentType(contentType) {}
    std::string_view className() const override { return "android.media.AudioAttributes"; }
    Value Call(RegistryBridge& /*bridge*/, std::string_view method, const Args& args) override {
        // Checked ahead of the name because both getters take no arguments; an unknown method
        // called with arguments therefore reports the count.
        ExpectCount(args, 0, method);
        if (method == "getUsage") {
            return usage;
        }
        if (method == "getContentType") {
            return contentType;
        }
        NoSuchMethod(method);
    }
    const int usage;
    const int contentType;
};

// The builders' setters give the builder back, so calls can be chained.
class AudioAttributesBuilder final : public BridgeObject {
public:
    std::string_view className() const override { return "android.media.AudioAttributes$Builder"; }
    Value Call(RegistryBridge& bridge, std::string_view method, const Args& args) override {
        // Both setters share one branch and differ only in the field they assign. The value is
        // stored as given, without a range check.
        if (method == "setUsage" || method == "setContentType") {
            ExpectCount(args, 1, method);
            (method == "setUsage" ? _usage : _contentType) = IntArg(args, 0, method);
            return bridge.Adopt(shared_from_this());
        }
        if (method == "build") {
            ExpectCount(args, 0, method);
            // Copies the current values into a new object, so later setter calls on this builder
            // leave attributes already built unchanged.
            return bridge.Adopt(std::make_shared<AudioAttributes>(_usage, _contentType));
        }
        NoSuchMethod(method);
    }

private:
    int _usage = 0;
    int _contentType = 0;
};

// Collects the stream count for a pool. The mixer is made only in build, so a builder that is
// dropped early opens no sound output.
class SoundPoolBuilder final : public BridgeObject {
public:
    explicit SoundPoolBuilder(std::shared_ptr<const Settings> settings) : _settings(std::move(settings)) {}
    std::string_view className() const override { return "android.media.SoundPool$Builder"; }
    Value Call(RegistryBridge& bridge, std::string_view method, const Args& args) override {
        if (method == "setAudioAttributes") {
            ExpectCount(args, 1, method);
            const Handle attributes = ObjectArg(args, 0, method);
            // ObjectArg lets null through as handle 0, so it has to be refused here.
            if (!attributes) {
                throw BridgeError("setAudioAttributes: Invalid null AudioAttributes");
            }
            // The resolved object is not kept: the call only checks that the handle stands for
            // audio attributes.
            bridge.ResolveAs<AudioAttributes>(attributes, "setAudioAttributes");
            return bridge.Adopt(shared_from_this());
        }
        if (method == "setMaxStreams") {
            ExpectCount(args, 1, method);
            const int streams = IntArg(args, 0, method);
            // Refused at the setter, so the error names this call and the earlier count stays in
            // force.
            if (streams < 1) {
                throw BridgeError("setMaxStreams: Strictly positive value required for the maximum number of streams");
            }
            _maxStreams = streams;
            return bridge.Adopt(shared_from_this());
        }
        if (method == "build") {
            ExpectCount(args, 0, method);
            // Each build makes a separate pool with a mixer of its own, so pools from one builder
            // share no voices or samples.
            return bridge.Adopt(std::make_shared<DesktopSoundPool>(MakeMixer(*_settings), _maxStreams));
        }
        NoSuchMethod(method);
    }

    // Falls back to the recording mixer in two cases: no factory is set, or the factory returns
    // null. The pool therefore gets a mixer either way. It is public because the direct SoundPool
    // constructor uses it too.
    static std::unique_ptr<PoolMixer> MakeMixer(const Settings& settings) {
        std::unique_ptr<PoolMixer> mixer = settings.mixer ? settings.mixer() : nullptr;
        return mixer ? std::move(mixer) : std::make_unique<RecordingPoolMixer>();
    }

private:
    std::shared_ptr<const Settings> _settings;
    int _maxStreams = 1; // the platform's default
};

// Assets are named relative to the asset folders, with '/' between folders.
bool SafeAssetName(const std::string& name) {
    // A leading '/' must be refused because joining a folder with an absolute path drops the
    // folder. A backslash is refused since it separates folders on some systems, and a zero
    // character since system calls would end the name there.
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string::npos ||
        name.find('\0') != std::string::npos) {
        return false;
    }
    // Compares whole path parts: "a..b/c" passes, while "a/../b" is refused even though it would
    // end up inside the folder.
    for (const fs::path& part : fs::path(name)) {
        if (part == "..") {
            return false;
        }
    }
    return true;
}

class AssetManager final : public BridgeObject {
public:
    explicit AssetManager(std::shared_ptr<const Settings> settings) : _settings(std::move(settings)) {}
    std::string_view className() const override { return "android.content.res.AssetManager"; }
    Value Call(RegistryBridge& bridge, std::string_view method, const Args& args) override {
        if (method == "openFd") {
            ExpectCount(args, 1, method);
            const std::string name = StringArg(args, 0, method);
            if (!SafeAssetName(name)) {
                throw BridgeError("openFd: '" + name + "' is no asset name");
            }
            // The first folder that holds the name wins, so an earlier folder can override an
            // asset of a later one. With folders A and B both holding "x.wav", A's file is opened.
            for (const fs::path& folder : _settings->assetFolders) {
                std::error_code ec;
                // A folder that is missing or cannot be examined counts as not having the asset,
                // and the search goes on.
                if (fs::is_regular_file(folder / name, ec)) {
                    // Once a file is found the search is over: if reading it fails, the
                    // BridgeError goes to the caller and later folders are not tried.
                    return bridge.Adopt(
                        std::make_shared<DesktopAssetFile>(name, DesktopAssetFile::ReadFile(folder / name)));
                }
            }
            throw BridgeError("openFd: no asset " + name);
        }
        NoSuchMethod(method);
    }

private:
    std::shared_ptr<const Settings> _settings;
};

// Exposes its data through fields, not methods, so GetField is overridden and any Call falls to
// the base class and throws.
class PackageInfo final : public BridgeObject {
public:
    PackageInfo(std::string packageName, int versionCode)
        : _packageName(std::move(packageName)), _version(versionCode) {}
    std::string_view className() const override { return "android.content.pm.PackageInfo"; }
    Value GetField(std::string_view field) const override {
        if (field == "versionCode") {
            return _version;
        }
        if (field == "packageName") {
            return _packageName;
        }
        NoSuchField(field);
    }

private:
    std::string _packageName;
    int _version;
};

class PackageManager final : public BridgeObject {
public:
    explicit PackageManager(std::shared_ptr<const Settings> settings) : _settings(std::move(settings)) {}
    std::string_view className() const override { return "android.content.pm.PackageManager"; }
    Value Call(RegistryBridge& bridge, std::string_view method, const Args& args) override {
        if (method == "getPackageInfo") {
            ExpectCount(args, 2, method);
            const std::string name = StringArg(args, 0, method);
            // Read only to check that it is an int; the value is dropped.
            IntArg(args, 1, method); // flags: nothing extra is filled in
            // The app's own package is the only one known here. The comparison is exact, including
            // case.
            if (name != _settings->packageName) {
                throw BridgeError("getPackageInfo: no package " + name);
            }
            return bridge.Adopt(std::make_shared<PackageInfo>(name, _settings->versionCode));
        }
        NoSuchMethod(method);
    }

private:
    std::shared_ptr<const Settings> _settings;
};

// The root object of the desktop run. It makes its two managers once and gives out the same ones
// on each request.
class Activity final : public BridgeObject {
public:
    explicit Activity(std::shared_ptr<const Settings> settings)
        : _settings(settings), _assets(std::make_shared<AssetManager>(settings)),
          _packages(std::make_shared<PackageManager>(settings)) {}
    std::string_view className() const override { return "android.app.Activity"; }
    Value Call(RegistryBridge& bridge, std::string_view method, const Args& args) override {
        // The name is tested before the count, so an unknown method is reported as such whatever
        // its arguments. It also leaves getPackageName as the only case for the final return.
        if (method != "getAssets" && method != "getPackageManager" && method != "getPackageName") {
            NoSuchMethod(method);
        }
        ExpectCount(args, 0, method);
        if (method == "getAssets") {
            return bridge.Adopt(_assets);
        }
        if (method == "getPackageManager") {
            return bridge.Adopt(_packages);
        }
        return _settings->packageName;
    }

private:
    std::shared_ptr<const Settings> _settings;
    std::shared_ptr<AssetManager> _assets;
    std::shared_ptr<PackageManager> _packages;
};

// Looks up the main and patch files for the given versions and opens those that exist as one
// object.
Value ExpansionZipFileFor(RegistryBridge& bridge, const Settings& settings, const Args& args) {
    constexpr std::string_view method = "getAPKExpansionZipFile";
    BridgeObject::ExpectCount(args, 3, method);
    // Checks the first argument's class; the activity itself is not used further.
    bridge.ResolveAs<Activity>(BridgeObject::ObjectArg(args, 0, method), "getAPKExpansionZipFile: the activity");
    const int mainVersion = BridgeObject::IntArg(args, 1, method);
    const int patchVersion = BridgeObject::IntArg(args, 2, method);
    std::vector<fs::path> files;
    // The list order is fixed as main, then patch, and ExpansionZipFile receives the files in that
    // order.
    for (const auto& [kind, version] : {std::pair{"main", mainVersion}, {"patch", patchVersion}}) {
        // Zero or a negative version means that kind is not wanted. Versions (3, 0) with package
        // "app" look only for "main.3.app.obb".
        if (version <= 0) {
            continue;
        }
        const fs::path file =
            settings.expansionFolder / DesktopBridge::ExpansionFileName(kind, version, settings.packageName);
        std::error_code ec;
        // An absent file is skipped without an error, so a patch can be found without its main
        // file.
        if (fs::is_regular_file(file, ec)) {
            files.push_back(file);
        }
    }
    // Nothing found gives null instead of an exception, so callers must test the result.
    if (files.empty()) {
        return std::monostate{};
    }
    return bridge.Adopt(std::make_shared<ExpansionZipFile>(files));
}

} // namespace

// For example, "patch", 12 and "app" give "patch.12.app.obb". The parts are joined without any
// check.
std::string DesktopBridge::ExpansionFileName(const std::string& kind, int version, const std::string& packageName) {
    return kind + "." + std::to_string(version) + "." + packageName + ".obb";
}

void DesktopBridge::Register(RegistryBridge& bridge, Settings settings) {
    // The closures below hold this shared copy, so the settings live as long as they do, and the
    // caller's own object need not.
    auto shared = std::make_shared<const Settings>(std::move(settings));
    using Class = RegistryBridge::Class;
    // Wraps a construct function in a Class that has no static members.
    const auto constructed = [](RegistryBridge::Construct construct) {
        Class cls;
        cls.construct = std::move(construct);
        return cls;
    };

    bridge.Register("android.media.AudioAttributes$Builder",
                    constructed([](RegistryBridge&, const Args& args) -> std::shared_ptr<BridgeObject> {
                        BridgeObject::ExpectCount(args, 0, "AudioAttributes$Builder");
                        return std::make_shared<AudioAttributesBuilder>();
                    }));
    // Registered without a construct function: instances come from the builder's build.
    bridge.Register("android.media.AudioAttributes", Class{});
    bridge.Register("android.media.SoundPool$Builder",
                    constructed([shared](RegistryBridge&, const Args& args) -> std::shared_ptr<BridgeObject> {
                        BridgeObject::ExpectCount(args, 0, "SoundPool$Builder");
                        return std::make_shared<SoundPoolBuilder>(shared);
                    }));
    // The older constructor: (maxStreams, streamType, srcQuality).
    bridge.Register(std::string(DesktopSoundPool::CLASS),
                    constructed([shared](RegistryBridge&, const Args& args) -> std::shared_ptr<BridgeObject> {
                        constexpr std::string_view what = "SoundPool";
                        BridgeObject::ExpectCount(args, 3, what);
                        const int streams = BridgeObject::IntArg(args, 0, what);
                        // The stream type and quality must be ints, but their values have no
                        // effect.
                        BridgeObject::IntArg(args, 1, what);
                        BridgeObject::IntArg(args, 2, what);
                        // No range check here: the pool's constructor refuses a count below 1.
                        return std::make_shared<DesktopSoundPool>(SoundPoolBuilder::MakeMixer(*shared), streams);
                    }));

    // Made once and captured, so each read of the static field adopts the same activity.
    auto activity = std::make_shared<Activity>(shared);
    Class player;
    player.staticFields.emplace(std::string(PlatformBridge::CURRENT_ACTIVITY),
                                [activity](RegistryBridge& b) -> Value { return b.Adopt(activity); });
    bridge.Register(std::string(PlatformBridge::PLAYER_CLASS), std::move(player));
    Class expansion;
    expansion.staticMethods.emplace("getAPKExpansionZipFile", [shared](RegistryBridge& b, const Args& args) {
        return ExpansionZipFileFor(b, *shared, args);
    });
    bridge.Register(EXPANSION_SUPPORT_CLASS, std::move(expansion));
}

} // namespace engine::bridge
