/*
 * Checks which saved flags, volumes and round selections the game keeps, and when each reaches the
 * disk. GameData and SoundData work through the shared settings store, so a test creates a store,
 * installs it with SharedStore and then calls their static functions. To see what was really
 * saved, tests open a second store on the same file. The selections live in static variables
 * instead, and the fixture resets them around each test.
 */
#include "game/state/GameData.h"
#include "game/state/SoundData.h"

#include "support/TempDir.h"

#include "engine/store/SettingsStore.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using engine::SettingsStore;

namespace {

// Used to prove that a key is absent. The last two hold volumes, which are stored as floats rather
// than as 0 or 1 flags.
const std::vector<std::string> FLAG_KEYS = {"FirstTimeEnter", "FirstTimeNearBot", "Speedy",    "Health",
                                            "FREE_SPEED",     "FREE_Health",      "PREFS_BGM", "PREFS_SFX"};

// Installs the given store as the shared one for the test's lifetime.
class SharedStore {
public:
    // Declare this after its store: locals are destroyed in reverse order, so the shared pointer
    // is cleared before the store goes away.
    explicit SharedStore(SettingsStore& store) { SettingsStore::SetShared(&store); }
    ~SharedStore() { SettingsStore::SetShared(nullptr); }
};

// The selections are static and outlive a test, so they are reset before it and again after it,
// leaving nothing for other tests in the same process.
class GameDataTest : public testing::Test {
protected:
    void SetUp() override { GameData::ResetSelections(); }
    void TearDown() override { GameData::ResetSelections(); }
};

} // namespace

TEST_F(GameDataTest, EmptyStoreMeansANewPlayerAndReadingWritesNothing) {
    SettingsStore store;
    SharedStore shared(store);
    EXPECT_EQ(GameData::GetHighScore(), 0);
    EXPECT_TRUE(GameData::IsFirstTimeEnter());
    EXPECT_FALSE(GameData::IsFirstTimeNearBot());
    EXPECT_TRUE(GameData::IsFreeDoubleSpeed());
    EXPECT_TRUE(GameData::IsFreeHealth());
    EXPECT_FALSE(GameData::HasUseSpeedy());
    EXPECT_FALSE(GameData::HasUseHealth());
    EXPECT_EQ(SoundData::BGMVolume(), 1.0f);
    EXPECT_EQ(SoundData::SFXVolume(), 1.0f);
    // The getters supply their defaults without storing them, so a read alone never marks the
    // store as changed.
    EXPECT_FALSE(store.hasPendingChanges());
    for (const std::string& key : FLAG_KEYS) {
        EXPECT_FALSE(store.HasKey(key)) << key;
    }
}

TEST_F(GameDataTest, ChecksReadStoredValuesByTheirOwnRule) {
    struct Case {
        int stored;
        bool firstTime; // zero means not yet done
        bool used;      // only exactly 1 counts as used
        bool free;      // zero means still free
    };
    // The values 2 and -1 separate the rules: neither is 0, so first time and free are false, and
    // neither is 1, so used is false too.
    const std::vector<Case> cases = {
        {0, true, false, true},
        {1, false, true, false},
        {2, false, false, false},
        {-1, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        SettingsStore store;
        SharedStore shared(store);
        for (const char* key :
             {"HighScore", "FirstTimeEnter", "FirstTimeNearBot", "Speedy", "Health", "FREE_SPEED", "FREE_Health"}) {
            store.SetInt(key, c.stored);
        }
        EXPECT_EQ(GameData::GetHighScore(), c.stored);
        EXPECT_EQ(GameData::IsFirstTimeEnter(), c.firstTime);
        // False for every stored value, 0 included, unlike IsFirstTimeEnter, so it has no column
        // in the table.
        EXPECT_FALSE(GameData::IsFirstTimeNearBot());
        EXPECT_EQ(GameData::HasUseSpeedy(), c.used);
        EXPECT_EQ(GameData::HasUseHealth(), c.used);
        EXPECT_EQ(GameData::IsFreeDoubleSpeed(), c.free);
        EXPECT_EQ(GameData::IsFreeHealth(), c.free);
    }
}

TEST_F(GameDataTest, EveryWriteStoresOneUnderItsOwnKeyAndIsSavedAtOnce) {
    const std::vector<std::pair<std::string, std::function<void()>>> writes = {
        {"FirstTimeEnter", GameData::CompleteFirstTimeEnter},
        {"FirstTimeNearBot", GameData::CompleteFirstTimeNearBot},
        {"Speedy", GameData::UseSpeedy},
        {"Health", GameData::UseHealth},
        {"FREE_SPEED", GameData::UseFreeDoubleSpeed},
        {"FREE_Health", GameData::UseFreeHealth},
    };
    TempDir temp;
    for (const auto& [key, write] : writes) {
        SCOPED_TRACE(key);
        // A file for each key, so a flag written by an earlier case can't show up in the check of
        // the other keys.
        const auto file = temp.path() / (key + ".db");
        {
            SettingsStore store(file);
            store.SetInt(key, 7); // a stale value: the write must store 1, not add to it
            // Saved first, so that nothing is pending before the write under test and the check
            // after it speaks for that write alone.
            ASSERT_TRUE(store.Save());
            SharedStore shared(store);
            write();
            EXPECT_FALSE(store.hasPendingChanges());
            // Another handle sees what a restarted game would.
            SettingsStore reopened(file);
            EXPECT_EQ(reopened.GetInt(key), 1);
            for (const std::string& other : FLAG_KEYS) {
                // Skips the key just written and requires every other one to be absent, which
                // catches a write to the wrong key.
                EXPECT_TRUE(other == key || !reopened.HasKey(other)) << other;
            }
        }
    }
}

TEST_F(GameDataTest, VolumeSettersWaitForASaveWhileInitAndSaveSettingsCommit) {
    TempDir temp;
    const auto file = temp.path() / "settings.db";
    SettingsStore store(file);
    SharedStore shared(store);

    SoundData::SetBGMVolume(0.3f);
    SoundData::SetSFXVolume(0.6f);
    EXPECT_EQ(SoundData::BGMVolume(), 0.3f);
    EXPECT_EQ(SoundData::SFXVolume(), 0.6f);
    // Each temporary store reads the file afresh. The setters changed only the store in memory, so
    // the file has neither key until Save.
    EXPECT_FALSE(SettingsStore(file).HasKey("PREFS_BGM"));
    EXPECT_FALSE(SettingsStore(file).HasKey("PREFS_SFX"));
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(SettingsStore(file).GetFloat("PREFS_BGM"), 0.3f);
    EXPECT_EQ(SettingsStore(file).GetFloat("PREFS_SFX"), 0.6f);

    SoundData::SaveBGMSetting(0.25f);
    // Unlike the plain setter, this one commits by itself. The lines after it check that the other
    // volume stays as it was.
    EXPECT_FALSE(store.hasPendingChanges());
    EXPECT_EQ(SettingsStore(file).GetFloat("PREFS_BGM"), 0.25f);
    EXPECT_EQ(SettingsStore(file).GetFloat("PREFS_SFX"), 0.6f);
    SoundData::SaveSFXSetting(0.5f);
    EXPECT_EQ(SettingsStore(file).GetFloat("PREFS_SFX"), 0.5f);
    EXPECT_EQ(SettingsStore(file).GetFloat("PREFS_BGM"), 0.25f);

    // Init writes full volume over the 0.25 and 0.5 already saved, and commits it, so calling it
    // discards earlier choices.
    SoundData::Init();
    EXPECT_EQ(SettingsStore(file).GetFloat("PREFS_BGM"), 1.0f);
    EXPECT_EQ(SettingsStore(file).GetFloat("PREFS_SFX"), 1.0f);
}

TEST_F(GameDataTest, StartGameClearsOnlyTheCoinsAndResetClearsEverything) {
    // Every value here differs from its reset value, so a StartGame that cleared too much would be
    // noticed.
    GameData::SelectGameMode(GameMode::COIN);
    GameData::SelectMap(2);
    GameData::SelectBot(5);
    GameData::SelectDifficult(GameDifficult::HARD);
    GameData::charId = 3;
    GameData::NumCoinCollected = 12;

    GameData::StartGame();
    EXPECT_EQ(GameData::NumCoinCollected, 0);
    EXPECT_EQ(GameData::GameMode, GameMode::COIN);
    EXPECT_EQ(GameData::mapId, 2);
    EXPECT_EQ(GameData::botId, 5);
    EXPECT_EQ(GameData::charId, 3);
    EXPECT_EQ(GameData::difficult, GameDifficult::HARD);

    GameData::NumCoinCollected = 4;
    GameData::ResetSelections();
    EXPECT_EQ(GameData::GameMode, GameMode::SURVIVAL);
    // The round brackets matter: they make four zeros, where braces would make a vector of the two
    // numbers 4 and 0.
    EXPECT_EQ((std::vector<int>{GameData::mapId, GameData::botId, GameData::charId, GameData::NumCoinCollected}),
              std::vector<int>(4, 0));
    EXPECT_EQ(GameData::difficult, GameDifficult::EASY);
}

TEST(GameDifficult, NamesRoundTripAndOthersAreRefused) {
    for (GameDifficult difficult : ALL_DIFFICULTS) {
        EXPECT_EQ(GameDifficultFromName(GameDifficultName(difficult)), difficult);
    }
    EXPECT_EQ(GameDifficultName(GameDifficult::NORMAL), "NORMAL");
    // The three difficulties are 0 to 2, so 3 is the first value without a name and gives an empty
    // one.
    EXPECT_EQ(GameDifficultName(static_cast<GameDifficult>(3)), "");
    // Matching is exact, case included, and the empty name given for an unknown value doesn't
    // convert back.
    for (const char* name : {"normal", "Normal", "", "MEDIUM"}) {
        EXPECT_FALSE(GameDifficultFromName(name).has_value()) << name;
    }
}
