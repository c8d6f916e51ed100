// The desktop platform bridge: calls by name, the sound pool's streams over a recording mixer, the
// asset folders and expansion files read from real zip archives.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/RecordingPoolMixer.h"
#include "engine/platform/bridge/BridgeError.h"
#include "engine/platform/bridge/DesktopBridge.h"
#include "engine/platform/bridge/LocalRef.h"
#include "engine/platform/bridge/RegistryBridge.h"
#include "support/SoundFiles.h"
#include "support/TempDir.h"

using namespace engine;
using namespace engine::bridge;
using Op = RecordingPoolMixer::Op;

namespace {

// Gives each test its own temporary tree and a bridge registered over it. Two asset folders are
// filled up front, while the expansion files are written by the tests that need them. The helpers
// go through the bridge by class and method name, so they exercise the same path as the tests' own
// calls.
class DesktopBridgeTest : public ::testing::Test {
protected:
    // The click.mp3 written here holds WAV data and still loads in later tests, so loading does
    // not depend on the extension matching the content. notes.txt is the counterexample: it can be
    // found as an asset but its two bytes are no sound.
    DesktopBridgeTest() {
        soundfiles::Write(dir.path() / "first" / "click.mp3", soundfiles::Wav());
        soundfiles::Write(dir.path() / "second" / "coin.wav", soundfiles::Wav());
        soundfiles::Write(dir.path() / "first" / "notes.txt", {'h', 'i'});
        DesktopBridge::Settings settings;
        settings.assetFolders = {dir.path() / "first", dir.path() / "second"};
        settings.expansionFolder = dir.path() / "obb";
        settings.packageName = "test.app";
        settings.versionCode = 7;
        // The raw pointer is noted before ownership leaves with the return value. It stays usable
        // only while the mixer's new owner keeps it alive. The lambda captures this, so the
        // fixture must outlive every pool build.
        settings.mixer = [this] {
            auto mixer = std::make_unique<RecordingPoolMixer>();
            mixers.push_back(mixer.get());
            return mixer;
        };
        DesktopBridge::Register(bridge, std::move(settings));
    }

    // A pool of `streams` built the way the game builds it; the builders' handles are gone after.
    Handle BuildPool(int streams) {
        // Each intermediate object sits in a LocalRef that releases its handle on return. The
        // handle count test relies on this: only the pool's own handle may remain.
        LocalRef attributesBuilder(bridge, bridge.NewObject("android.media.AudioAttributes$Builder"));
        bridge.CallVoid(attributesBuilder.get(), "setUsage", {14});
        LocalRef attributes(bridge, bridge.CallObject(attributesBuilder.get(), "build"));
        LocalRef builder(bridge, bridge.NewObject("android.media.SoundPool$Builder"));
        bridge.CallVoid(builder.get(), "setAudioAttributes", {attributes.get()});
        bridge.CallVoid(builder.get(), "setMaxStreams", {streams});
        // Returned as a bare handle, so the caller owns it and nothing releases it automatically.
        return bridge.CallObject(builder.get(), "build");
    }

    Handle Activity() { return bridge.GetStaticObjectField(PlatformBridge::PLAYER_CLASS, "currentActivity"); }

    // Takes the asset route from activity to asset manager to descriptor to pool, and returns the
    // sound id, which starts at 1. The asset manager and descriptor handles are released on
    // return, so the pool must not need them after load. An unknown name throws in openFd, before
    // the pool is asked.
    int LoadAsset(Handle pool, const std::string& name) {
        LocalRef assets(bridge, bridge.CallObject(Activity(), "getAssets"));
        LocalRef fd(bridge, bridge.CallObject(assets.get(), "openFd", {name}));
        return bridge.CallInt(pool, "load", {fd.get(), 1});
    }

    // Returns the new stream's id, or 0 when no stream was started. The two volumes and the rate
    // are fixed at 1, and the 0 before the rate means no looping, so only sound and priority vary
    // between tests.
    int Play(Handle pool, int sound, int priority = 0) {
        return bridge.CallInt(pool, "play", {sound, 1.0f, 1.0f, priority, 0, 1.0f});
    }

    TempDir dir;
    RegistryBridge bridge;
    // Borrowed pointers in order of creation. back() is therefore the mixer of the pool built
    // last, and is meaningful only after a pool exists.
    std::vector<RecordingPoolMixer*> mixers;
};

} // namespace

// Runs each refused call from a table. Pool and activity are valid throughout, so a case fails for
// the one thing its label names.
TEST_F(DesktopBridgeTest, CallsThatThePlatformWouldRefuseThrowBridgeErrors) {
    const Handle pool = BuildPool(2);
    const Handle activity = Activity();
    struct Case {
        const char* what;
        std::function<void()> call;
    };
    // The lambdas capture by reference and run in the loop below, while pool and activity are
    // still in scope.
    const Case cases[] = {
        {"unknown class", [&] { bridge.NewObject("android.media.NoSuchThing"); }},
        {"class without constructor", [&] { bridge.NewObject("android.media.AudioAttributes"); }},
        {"unknown method", [&] { bridge.CallVoid(pool, "setRate"); }},
        {"null object", [&] { bridge.CallVoid(Handle{}, "autoPause"); }},
        {"released handle",
         [&] {
             // A plain handle instead of a LocalRef, because the case releases it by hand and a
             // LocalRef would release it a second time.
             const Handle h = bridge.NewObject("android.media.SoundPool$Builder");
             bridge.Release(h);
             bridge.CallVoid(h, "build");
         }},
        {"wrong result type", [&] { bridge.CallString(activity, "getAssets"); }},
        {"string for an int", [&] { bridge.Call(pool, "stop", ResultType::None, {std::string("1")}); }},
        {"missing argument", [&] { bridge.Call(pool, "play", ResultType::Int, {1}); }},
        {"unknown static field", [&] { bridge.GetStaticObjectField(PlatformBridge::PLAYER_CLASS, "nextActivity"); }},
        {"zero max streams",
         [&] {
             LocalRef builder(bridge, bridge.NewObject("android.media.SoundPool$Builder"));
             bridge.CallVoid(builder.get(), "setMaxStreams", {0});
         }},
        {"null attributes",
         [&] {
             LocalRef builder(bridge, bridge.NewObject("android.media.SoundPool$Builder"));
             bridge.CallVoid(builder.get(), "setAudioAttributes", {Handle{}});
         }},
        {"attributes of another class",
         [&] {
             // The activity is a live handle, so a check for null alone would let this through;
             // the setter has to look at the object's class.
             LocalRef builder(bridge, bridge.NewObject("android.media.SoundPool$Builder"));
             bridge.CallVoid(builder.get(), "setAudioAttributes", {activity});
         }},
        {"unknown package",
         [&] {
             LocalRef packages(bridge, bridge.CallObject(activity, "getPackageManager"));
             bridge.CallObject(packages.get(), "getPackageInfo", {std::string("other.app"), 0});
         }},
    };
    for (const Case& c : cases) {
        // EXPECT_THROW lets the loop go on after a failure, so one run reports every case that did
        // not throw, each by its label.
        EXPECT_THROW(c.call(), BridgeError) << c.what;
    }
}

TEST_F(DesktopBridgeTest, DiscardedAndReleasedResultsLeaveNoHandleBehind) {
    const int before = bridge.liveHandles();
    const Handle pool = BuildPool(4); // chained setters, results discarded
    // The two builders and the attributes were released inside BuildPool, which leaves the pool as
    // the single new handle.
    EXPECT_EQ(bridge.liveHandles(), before + 1);
    // A result of the wrong type is not kept either.
    EXPECT_THROW(bridge.CallInt(Activity(), "getAssets"), BridgeError);
    // One for the pool and one for the activity. The asset manager that getAssets produced would
    // make it before + 3 if the failed call had kept it.
    EXPECT_EQ(bridge.liveHandles(), before + 2); // the activity's handle only
    bridge.Release(pool);
    EXPECT_EQ(bridge.liveHandles(), before + 1);
}

TEST_F(DesktopBridgeTest, TheActivityReportsItsPackageAndItsAssetsFromTheFoldersInOrder) {
    const Handle activity = Activity();
    EXPECT_EQ(bridge.CallString(activity, "getPackageName"), "test.app");
    LocalRef packages(bridge, bridge.CallObject(activity, "getPackageManager"));
    LocalRef info(bridge, bridge.CallObject(packages.get(), "getPackageInfo", {std::string("test.app"), 0}));
    // Comes from settings.versionCode in the fixture, as the package name above comes from
    // settings.packageName.
    EXPECT_EQ(bridge.GetIntField(info.get(), "versionCode"), 7);

    const Handle pool = BuildPool(2);
    // Each file exists in just one of the two folders, so loading both shows that the search goes
    // on to the second folder. Ids count up from 1 within the pool.
    EXPECT_EQ(LoadAsset(pool, "click.mp3"), 1);
    EXPECT_EQ(LoadAsset(pool, "coin.wav"), 2); // from the second folder
    EXPECT_EQ(mixers.back()->samplesLoaded(), 2);
}

TEST_F(DesktopBridgeTest, AssetNamesThatLeaveTheFoldersOrDoNotExistAreRefused) {
    // This file really exists, one level above both asset folders. The names that lead to it must
    // be refused for leaving the folders, since a mere existence check would find it.
    soundfiles::Write(dir.path() / "outside.wav", soundfiles::Wav());
    LocalRef assets(bridge, bridge.CallObject(Activity(), "getAssets"));
    // From the left: a direct climb, a climb hidden behind a subfolder, an absolute path, a
    // backslash as separator, the empty name, and a plain name that neither folder holds.
    const std::vector<std::string> names = {
        "../outside.wav", "sub/../../outside.wav", (dir.path() / "outside.wav").string(), "first\\click.mp3", "",
        "missing.mp3"};
    for (const std::string& name : names) {
        EXPECT_THROW(bridge.CallObject(assets.get(), "openFd", {name}), BridgeError) << name;
    }
}

TEST_F(DesktopBridgeTest, AFileThatIsNoSoundFailsToLoadAndLeavesNoSound) {
    const Handle pool = BuildPool(2);
    EXPECT_THROW(LoadAsset(pool, "notes.txt"), BridgeError);
    // The mixer must not count a sample for the failed load, or it would hold one that no id can
    // unload.
    EXPECT_EQ(mixers.back()->samplesLoaded(), 0);
    EXPECT_EQ(LoadAsset(pool, "click.mp3"), 1); // the failed load used no id
}

TEST_F(DesktopBridgeTest, AFullPoolTakesTheOldestStreamOfTheLowestPriority) {
    const Handle pool = BuildPool(2);
    const int sound = LoadAsset(pool, "click.mp3");
    // Taken after BuildPool, since the mixer is created only when the pool is built.
    RecordingPoolMixer& mixer = *mixers.back();
    const int a = Play(pool, sound);
    const int b = Play(pool, sound);
    const int c = Play(pool, sound); // takes a's voice
    EXPECT_TRUE(a != 0 && b != 0 && c != 0 && a != b && b != c);
    ASSERT_EQ(mixer.CallsOf(Op::Play).size(), 3u);
    // Play records are in call order, so index 2 is c and index 0 is a. All three have priority 0,
    // so age decides, and a is the oldest.
    EXPECT_EQ(mixer.CallsOf(Op::Play)[2].voice, mixer.CallsOf(Op::Play)[0].voice);

    // Stopping a's old id leaves c playing on that voice; stopping c halts it.
    bridge.CallVoid(pool, "stop", {a});
    // Also shows that taking over a voice records no Halt of its own: c has already replaced a by
    // now.
    EXPECT_TRUE(mixer.CallsOf(Op::Halt).empty());
    bridge.CallVoid(pool, "stop", {c});
    ASSERT_EQ(mixer.CallsOf(Op::Halt).size(), 1u);
    EXPECT_EQ(mixer.CallsOf(Op::Halt)[0].voice, mixer.CallsOf(Op::Play)[2].voice);

    // A stream of higher priority than every playing one is never taken.
    const int high = Play(pool, sound, 5);
    const int highToo = Play(pool, sound, 5);
    EXPECT_NE(high, 0);
    EXPECT_NE(highToo, 0);
    // Both voices now hold priority 5, and 1 is lower than that, so there is nothing to take and
    // the result is 0 with no exception.
    EXPECT_EQ(Play(pool, sound, 1), 0);
    EXPECT_EQ(Play(pool, 99), 0); // unknown sound
}

TEST_F(DesktopBridgeTest, UnloadAndReleaseFreeTheMixerAndAReleasedPoolRefusesCalls) {
    const Handle pool = BuildPool(2);
    const int sound = LoadAsset(pool, "click.mp3");
    RecordingPoolMixer& mixer = *mixers.back();
    EXPECT_TRUE(bridge.CallBool(pool, "unload", {sound}));
    // The first unload removed the id, so the second finds nothing and answers false without
    // throwing.
    EXPECT_FALSE(bridge.CallBool(pool, "unload", {sound}));
    EXPECT_EQ(mixer.samplesLoaded(), 0);
    // Playing an unloaded sound is no error for a pool that is still open; it just starts no
    // stream.
    EXPECT_EQ(Play(pool, sound), 0);
    bridge.CallVoid(pool, "release");
    // The mixer is still read here, so release may close it but must not destroy it while the pool
    // object lives.
    EXPECT_EQ(mixer.CallsOf(Op::Close).size(), 1u);
    // The handle itself was not released, only the pool behind it. The refusal comes from the
    // pool's state, unlike the 0 above.
    EXPECT_THROW(Play(pool, sound), BridgeError);
}

TEST_F(DesktopBridgeTest, TheOlderConstructorMakesAPoolOfItsStreams) {
    // The first argument is the number of streams. It gets the same lower bound as setMaxStreams,
    // so 0 is refused below.
    LocalRef pool(bridge, bridge.NewObject("android.media.SoundPool", {3, 3, 0}));
    EXPECT_EQ(mixers.back()->voices(), 3);
    EXPECT_THROW(bridge.NewObject("android.media.SoundPool", {0, 3, 0}), BridgeError);
}

// ---- expansion files ----

namespace {

// Asks for the archive by version numbers, where patch 0 means no patch file. The result is a null
// handle when the main version has no file, and a BridgeError when a file is there but cannot be
// read as a zip. The caller owns the handle.
Handle ExpansionFile(RegistryBridge& bridge, Handle activity, int main, int patch) {
    return bridge.CallStaticObject(DesktopBridge::EXPANSION_SUPPORT_CLASS, "getAPKExpansionZipFile",
                                   {activity, main, patch});
}

} // namespace

TEST_F(DesktopBridgeTest, TheExpansionFileGivesItsEntriesAndThePatchFileHidesTheMain) {
    // The three sounds last 0.1, 0.2 and 0.05 seconds, so their sizes differ. The cases compare
    // lengths only, and equal lengths could not tell the patch's click from the main one.
    const std::vector<std::uint8_t> mainClick = soundfiles::Wav(0.1, 440.0);
    const std::vector<std::uint8_t> patchClick = soundfiles::Wav(0.2, 880.0);
    const std::vector<std::uint8_t> coin = soundfiles::Wav(0.05);
    ASSERT_TRUE(soundfiles::WriteZip(dir.path() / "obb" / "main.7.test.app.obb",
                                     {{"assets/click.mp3", mainClick}, {"assets/coin.mp3", coin}}));
    // The patch carries its own version, 2, independent of the main file's 7, and only one of the
    // two entries.
    ASSERT_TRUE(soundfiles::WriteZip(dir.path() / "obb" / "patch.2.test.app.obb", {{"assets/click.mp3", patchClick}}));
    const Handle activity = Activity();

    struct Case {
        int main, patch;
        const char* entry;
        const std::vector<std::uint8_t>* expected; // null: no such entry
    };
    // With main 7 and patch 2, click comes from the patch, while coin, which the patch lacks,
    // still comes from the main file. Entries match by full path, so click.mp3 without its folder
    // is not found.
    const Case cases[] = {
        {7, 0, "assets/click.mp3", &mainClick},
        {7, 0, "assets/coin.mp3", &coin},
        {7, 2, "assets/click.mp3", &patchClick},
        {7, 2, "assets/coin.mp3", &coin},
        {7, 0, "click.mp3", nullptr},
        {7, 0, "assets/missing.mp3", nullptr},
    };
    for (const Case& c : cases) {
        LocalRef zip(bridge, ExpansionFile(bridge, activity, c.main, c.patch));
        ASSERT_TRUE(zip) << c.main << "/" << c.patch;
        // A missing entry gives a null descriptor and no exception, which is how a caller can tell
        // it from a damaged one.
        LocalRef fd(bridge, bridge.CallObject(zip.get(), "getAssetFileDescriptor", {std::string(c.entry)}));
        if (!c.expected) {
            EXPECT_FALSE(fd) << c.entry;
            continue;
        }
        ASSERT_TRUE(fd) << c.entry;
        EXPECT_EQ(bridge.CallInt(fd.get(), "getLength"), static_cast<int>(c.expected->size())) << c.entry;
    }
    // A version with no file gives no zip file at all.
    EXPECT_FALSE(ExpansionFile(bridge, activity, 8, 0));
    // The entry loads into a pool.
    LocalRef zip(bridge, ExpansionFile(bridge, activity, 7, 0));
    // A descriptor taken from a zip entry goes into the same load call as one from an asset
    // folder, and gets the pool's first id.
    LocalRef fd(bridge, bridge.CallObject(zip.get(), "getAssetFileDescriptor", {std::string("assets/coin.mp3")}));
    const Handle pool = BuildPool(1);
    EXPECT_EQ(bridge.CallInt(pool, "load", {fd.get(), 1}), 1);
}

TEST_F(DesktopBridgeTest, ABrokenExpansionFileOrADamagedEntryThrows) {
    const Handle activity = Activity();
    // The name fits the pattern for version 3, so the file is found and fails on its content. With
    // no file at all the result would be a null handle.
    soundfiles::Write(dir.path() / "obb" / "main.3.test.app.obb", {'n', 'o', 't', ' ', 'a', ' ', 'z', 'i', 'p'});
    EXPECT_THROW(ExpansionFile(bridge, activity, 3, 0), BridgeError);

    // A stored entry with one byte of its data changed fails its checksum.
    const std::filesystem::path file = dir.path() / "obb" / "main.4.test.app.obb";
    std::vector<std::uint8_t> sound = soundfiles::Wav(0.05);
    {
        // Written with libzip directly to control the compression. Only a stored entry keeps the
        // sound's bytes unchanged in the archive, where the search below can find them.
        int code = 0;
        zip_t* archive = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
        ASSERT_NE(archive, nullptr);
        // The last argument 0 leaves the buffer with the caller, and libzip reads it as late as
        // zip_close, so sound must stay alive and unchanged until then.
        zip_source_t* source = zip_source_buffer(archive, sound.data(), sound.size(), 0);
        const zip_int64_t index = zip_file_add(archive, "assets/click.mp3", source, 0);
        ASSERT_GE(index, 0);
        zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
        // The archive is written to disk here; the calls before only queue the change.
        ASSERT_EQ(zip_close(archive), 0);
    }
    std::vector<std::uint8_t> bytes = soundfiles::Read(file);
    // Skips the 44 bytes of a plain WAV header and looks for the next 16 bytes of the sound. The
    // byte changed is the fifth of them, offset 48 in the sound, so the zip's own headers stay
    // intact. XOR with a nonzero value is sure to change it.
    const auto at = std::search(bytes.begin(), bytes.end(), sound.begin() + 44, sound.begin() + 60);
    ASSERT_NE(at, bytes.end());
    *(at + 4) ^= 0x5A;
    soundfiles::Write(file, bytes);
    LocalRef zip(bridge, ExpansionFile(bridge, activity, 4, 0));
    // The archive still opens because its directory is undamaged. The fault shows only when the
    // entry's data is read.
    ASSERT_TRUE(zip);
    EXPECT_THROW(bridge.CallObject(zip.get(), "getAssetFileDescriptor", {std::string("assets/click.mp3")}),
                 BridgeError);
}

TEST_F(DesktopBridgeTest, TheExpansionSupportWantsTheActivity) {
    // A valid archive for version 7 is in place, so the missing activity is the only reason left
    // for the call to fail.
    ASSERT_TRUE(soundfiles::WriteZip(dir.path() / "obb" / "main.7.test.app.obb", {{"a", soundfiles::Wav()}}));
    EXPECT_THROW(ExpansionFile(bridge, Handle{}, 7, 0), BridgeError);
}
