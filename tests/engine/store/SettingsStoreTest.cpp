/*
 * Exercises SettingsStore first purely in memory, then against real SQLite files in a temporary
 * folder that is created for one test and removed after it. The file tests work in sessions: a
 * store is opened in a block, changed, and destroyed at the closing brace, and a second store on
 * the same path shows what actually reached the disk. Damage is made outside the store, with raw
 * bytes, direct SQL, lowered file-size limits, changed permissions or a killed child process. The
 * outcome is then judged from the values read back, the captured log lines and the files left in
 * the folder.
 */
#include "engine/store/SettingsStore.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <csignal>
#include <fstream>
#include <limits>
#include <random>
#include <set>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace engine;
namespace fs = std::filesystem;

namespace {

// A file that cannot be opened gives an empty string, not an error, so a caller that must tell
// missing from empty has to check existence itself.
std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The standard fixes the output of mt19937, so a seed gives the same bytes on every run and a
// failure can be repeated. Different seeds keep the generated files distinguishable.
std::string RandomBytes(size_t count, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(count, '\0');
    for (char& byte : bytes) {
        byte = static_cast<char>(random() & 0xff);
    }
    return bytes;
}

// Runs SQL on a file behind the store's back; empty on success, the error otherwise.
std::string RunSql(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    std::string error;
    if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) {
        // SQLite normally hands back a handle even when opening fails; it carries the error text
        // and still has to be closed below.
        error = sqlite3_errmsg(db);
    } else {
        char* message = nullptr;
        if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
            error = message ? message : "failed";
        }
        // The message is allocated by SQLite, so it must go back through sqlite3_free, which
        // accepts null when there was no error.
        sqlite3_free(message);
    }
    sqlite3_close(db);
    return error;
}

// Returns -1 when the query itself fails, so a broken query cannot pass for zero matching rows.
// The condition is pasted into the statement as it stands and must be complete SQL, quotes
// included.
int CountRows(const fs::path& file, const std::string& where) {
    sqlite3* db = nullptr;
    sqlite3_stmt* stmt = nullptr;
    int count = -1;
    sqlite3_open(file.c_str(), &db);
    if (sqlite3_prepare_v2(db, ("SELECT count(*) FROM settings WHERE " + where).c_str(), -1, &stmt, nullptr) ==
            SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW) {
        count = sqlite3_column_int(stmt, 0);
    }
    // The statement has to be finalized before the close: sqlite3_close refuses to close a
    // connection that still has one.
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return count;
}

// Permission bits do not hold root back, so a test built on them must skip itself when this is
// true.
bool IsRoot() {
    return geteuid() == 0;
}

class SettingsStoreFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::MuteStderr(true);
        std::random_device seed;
        // The process id plus a random number keeps test processes running at the same time out of
        // each other's folders.
        _dir =
            fs::temp_directory_path() / ("facechase-store-" + std::to_string(getpid()) + "-" + std::to_string(seed()));
        fs::create_directories(_dir);
    }

    void TearDown() override {
        // The error_code overloads report failures here instead of throwing, so a problem with one
        // step does not stop the rest of the cleanup.
        std::error_code ec;
        // Tests lock folders down; open them up again so the cleanup can remove everything.
        for (auto it = fs::recursive_directory_iterator(_dir, ec); !ec && it != fs::recursive_directory_iterator();
             it.increment(ec)) {
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
        }
        // The iterator visits only what lies below the folder, so the folder itself needs its own
        // call; without write permission on it nothing inside could be removed.
        fs::permissions(_dir, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(_dir, ec);
        Log::MuteStderr(false);
    }

    fs::path File() const { return _dir / "settings.db"; }

    // Broken files moved aside, without their sidecars.
    std::vector<fs::path> AsideFiles() const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(_dir)) {
            const std::string name = entry.path().filename().string();
            if (name.starts_with("settings.db.corrupt-") && !name.ends_with("-journal") && !name.ends_with("-wal") &&
                !name.ends_with("-shm")) {
                found.push_back(entry.path());
            }
        }
        // Directory iteration has no defined order; sorting makes the result repeatable.
        std::sort(found.begin(), found.end());
        return found;
    }

    fs::path _dir;
};

struct TypedCase {
    const char* name;
    std::string key;
    SettingsStore::Value value;
};

// The table is built once and shared by the in-memory and the reopen tests. Keys must stay unique,
// because all cases are written before any is checked. 1e-40f lies below the smallest normal float
// (about 1.18e-38), so it shows whether subnormals survive, and the explicit length 3 keeps the
// byte after the nul in "a\0b".
const std::vector<TypedCase>& TypedCases() {
    static const std::vector<TypedCase> cases = {
        {"zero int", "volume", 0},
        {"smallest int", "best.lap", INT_MIN},
        {"largest int", "coins", INT_MAX},
        {"fraction", "sensitivity", 0.1f},
        {"huge negative float", "fog", -1e30f},
        {"tiny float", "epsilon", 1e-40f},
        {"empty text", "player.name", std::string()},
        {"text with a nul byte", "blob", std::string("a\0b", 3)},
        {"unicode text", "greeting", std::string("h\xc3\xa9llo\nw\xc3\xb6rld")},
        {"key that looks like SQL", "x'); DROP TABLE settings; --", std::string("'; DELETE FROM settings; --")},
        {"empty key", "", 17},
    };
    return cases;
}

// Picks the setter from the alternative the variant holds. A value that is neither int nor float
// must be a string, or std::get throws.
void SetValue(SettingsStore& store, const std::string& key, const SettingsStore::Value& value) {
    if (const int* i = std::get_if<int>(&value)) {
        store.SetInt(key, *i);
    } else if (const float* f = std::get_if<float>(&value)) {
        store.SetFloat(key, *f);
    } else {
        store.SetString(key, std::get<std::string>(value));
    }
}

// Each key reads as its value through its own type and as the default through the others.
void ExpectTypedValues(const SettingsStore& store) {
    for (const TypedCase& c : TypedCases()) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(store.HasKey(c.key));
        // Exactly one of the three pointers is non-null and decides which getter must return the
        // stored value. For "volume" = 0 that means GetInt gives 0, GetFloat gives -7.5 and
        // GetString gives "none". No case uses one of these defaults as its value, so a default
        // cannot be mistaken for a stored one.
        const int* i = std::get_if<int>(&c.value);
        const float* f = std::get_if<float>(&c.value);
        const std::string* s = std::get_if<std::string>(&c.value);
        EXPECT_EQ(store.GetInt(c.key, -7), i ? *i : -7);
        EXPECT_EQ(store.GetFloat(c.key, -7.5f), f ? *f : -7.5f);
        EXPECT_EQ(store.GetString(c.key, "none"), s ? *s : "none");
    }
}

TEST(SettingsStore, InMemoryStoreKeepsTypedValuesAndSaveOnlyClearsPending) {
    SettingsStore store;
    for (const TypedCase& c : TypedCases()) {
        SetValue(store, c.key, c.value);
    }
    ExpectTypedValues(store);
    EXPECT_FALSE(store.HasKey("missing"));
    EXPECT_EQ(store.GetString("missing", "fallback"), "fallback");
    EXPECT_TRUE(store.hasPendingChanges());
    // Without a file there is nothing to write, yet Save reports success and clears the pending
    // flag, so callers need no special path for an in-memory store.
    EXPECT_TRUE(store.Save());
    EXPECT_FALSE(store.hasPendingChanges());
    EXPECT_TRUE(store.file().empty());
    ExpectTypedValues(store);
}

TEST(SettingsStore, SharedFallsBackToOneInMemoryStoreUntilInstalled) {
    SettingsStore& fallback = SettingsStore::Shared();
    EXPECT_TRUE(fallback.file().empty());
    SettingsStore installed;
    SettingsStore::SetShared(&installed);
    EXPECT_EQ(&SettingsStore::Shared(), &installed);
    // Must happen before the local store is destroyed, or the shared pointer would outlive it and
    // reach into later tests. Getting the same fallback address back shows that it was kept and
    // not rebuilt.
    SettingsStore::SetShared(nullptr);
    EXPECT_EQ(&SettingsStore::Shared(), &fallback);
}

TEST_F(SettingsStoreFileTest, TypedValuesSurviveReopenIncludingChangedTypes) {
    {
        SettingsStore store(File());
        EXPECT_EQ(store.file(), File());
        for (const TypedCase& c : TypedCases()) {
            // Every key first gets a saved string, so the second save has to replace the type of
            // an existing row as well as its value.
            store.SetString(c.key, "an older value of another type");
        }
        ASSERT_TRUE(store.Save());
        for (const TypedCase& c : TypedCases()) {
            SetValue(store, c.key, c.value);
        }
        ASSERT_TRUE(store.Save());
    }
    {
        SettingsStore store(File());
        // NaN cannot join the typed cases because it never compares equal to itself. SQLite also
        // turns a bound NaN into NULL, so it needs its own check through the file.
        store.SetFloat("not a number", std::numeric_limits<float>::quiet_NaN());
        store.SetFloat("infinite", -std::numeric_limits<float>::infinity());
        ASSERT_TRUE(store.Save());
    }
    SettingsStore reopened(File());
    ExpectTypedValues(reopened);
    EXPECT_TRUE(std::isnan(reopened.GetFloat("not a number")));
    EXPECT_EQ(reopened.GetFloat("infinite"), -std::numeric_limits<float>::infinity());
    // Loading rows must not count as changing them.
    EXPECT_FALSE(reopened.hasPendingChanges());
}

TEST_F(SettingsStoreFileTest, OnlySavedWritesAndDeletesReachTheFile) {
    {
        SettingsStore store(File());
        store.SetInt("a", 1);
        store.SetInt("b", 2);
        store.SetInt("c", 3);
        ASSERT_TRUE(store.Save());
        // These three changes are dropped when the store is destroyed at the end of the block: the
        // next session must still see a = 1 and b = 2, and no "unsaved" key.
        store.SetInt("a", 10);
        store.SetInt("unsaved", 4);
        store.DeleteKey("b");
    }
    {
        SettingsStore store(File());
        EXPECT_EQ(store.GetInt("a"), 1);
        EXPECT_EQ(store.GetInt("b"), 2);
        EXPECT_FALSE(store.HasKey("unsaved"));
        store.DeleteKey("b");
        store.DeleteKey("c");
        store.SetInt("c", 30); // re-set after delete: the last write wins
        // Deleting a key that has no row must not make the following Save fail.
        store.DeleteKey("never existed");
        EXPECT_FALSE(store.HasKey("b"));
        ASSERT_TRUE(store.Save());
    }
    {
        SettingsStore store(File());
        EXPECT_FALSE(store.HasKey("b"));
        EXPECT_EQ(store.GetInt("c"), 30);
        store.DeleteAll();
        EXPECT_FALSE(store.HasKey("a"));
        EXPECT_TRUE(store.hasPendingChanges());
    }
    {
        SettingsStore store(File());
        EXPECT_EQ(store.GetInt("a"), 1) << "DeleteAll without Save must not reach the file";
        // Both changes go into one Save, so the wipe must take effect before the new key is
        // written; in the other order "after" would vanish with the old rows.
        store.DeleteAll();
        store.SetInt("after", 5);
        ASSERT_TRUE(store.Save());
    }
    SettingsStore store(File());
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_FALSE(store.HasKey("c"));
    EXPECT_EQ(store.GetInt("after"), 5);
}

TEST_F(SettingsStoreFileTest, CreatesMissingFoldersAndFallsBackToMemoryWhenItCannot) {
    const fs::path nested = _dir / "a" / "b" / "settings.db";
    {
        SettingsStore store(nested);
        store.SetInt("k", 1);
        ASSERT_TRUE(store.Save());
    }
    EXPECT_EQ(SettingsStore(nested).GetInt("k"), 1);

    // A file where a folder must go blocks the path even for root.
    WriteBytes(_dir / "blocker", "keep me");
    // Starts capturing only now, so the count covers the blocked store alone.
    LogCapture log;
    SettingsStore store(_dir / "blocker" / "sub" / "settings.db");
    EXPECT_EQ(log.Count(LogLevel::Error, "blocker"), 1);
    // An empty path is how the store shows that it has fallen back to memory. From then on it
    // behaves like one built without a file, including a Save that succeeds.
    EXPECT_TRUE(store.file().empty());
    store.SetInt("k", 2);
    EXPECT_EQ(store.GetInt("k"), 2);
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(ReadBytes(_dir / "blocker"), "keep me");
}

TEST_F(SettingsStoreFileTest, RowsOfUnknownTypeAreSkippedWithAWarningAndKeptInTheFile) {
    {
        SettingsStore store(File());
        store.SetInt("known", 1);
        ASSERT_TRUE(store.Save());
    }
    // Three kinds of odd row: a type name the store does not know, a known type whose value has
    // the wrong storage class, and a key and type holding control characters. char(10), char(27)
    // and char(13) are the newline, escape and carriage return expected in the log as \x0a, \x1b
    // and \x0d.
    ASSERT_EQ(RunSql(File(), "INSERT INTO settings VALUES('from.newer.build', 'vec3', x'0102');"
                             "INSERT INTO settings VALUES('int.holding.text', 'int', 'seven');"
                             "INSERT INTO settings VALUES('two' || char(10) || 'lines' || char(27) || '[2J', "
                             "'t' || char(13), 1);"),
              "");
    LogCapture log;
    {
        SettingsStore store(File());
        EXPECT_EQ(log.Count(LogLevel::Warning, "from.newer.build"), 1);
        EXPECT_EQ(log.Count(LogLevel::Warning, "int.holding.text"), 1);
        // A key from the file cannot split the line or reach the terminal as a control code.
        EXPECT_EQ(log.Count(LogLevel::Warning, "'two\\x0alines\\x1b[2J' of unknown type 't\\x0d'"), 1);
        EXPECT_EQ(log.Count(LogLevel::Error), 0);
        EXPECT_FALSE(store.HasKey("from.newer.build"));
        EXPECT_FALSE(store.HasKey("int.holding.text"));
        EXPECT_EQ(store.GetInt("known"), 1);
        // A real change makes the next Save write to the file. The skipped rows are not visible
        // through the store, so they survive only if saving touches the changed keys and does not
        // rebuild the table.
        store.SetInt("other", 2);
        ASSERT_TRUE(store.Save());
    }
    EXPECT_EQ(CountRows(File(), "key = 'from.newer.build'"), 1);
}

struct BrokenFileCase {
    const char* name;
    // Leaves a broken store at the path; may add sidecars.
    void (*make)(const fs::path& file);
};

// The journal carries the name SQLite gives a rollback journal, so it belongs to the database
// beside it and has to travel with it when the file is moved aside.
void MakeGarbageWithJournal(const fs::path& file) {
    WriteBytes(file, RandomBytes(8192, 1));
    WriteBytes(fs::path(file.string() + "-journal"), RandomBytes(600, 2));
}

void MakeShortText(const fs::path& file) {
    // Nine bytes, far shorter than the 100-byte header that starts a SQLite database.
    WriteBytes(file, "volume=3\n");
}

// A perfectly valid database, so only the absence of the settings table tells that it is not a
// store.
void MakeForeignDatabase(const fs::path& file) {
    ASSERT_EQ(RunSql(file, "CREATE TABLE scores(name TEXT, points INTEGER); INSERT INTO scores VALUES('x', 1);"), "");
}

// The table name matches but the columns do not, so checking for the table alone would accept this
// file.
void MakeSettingsTableWithOtherColumns(const fs::path& file) {
    ASSERT_EQ(RunSql(file, "CREATE TABLE settings(name TEXT PRIMARY KEY, data BLOB);"), "");
}

// A healthy store spanning many pages, left checkpointed by a clean close.
void MakeLargeStore(const fs::path& file, int keptKeys) {
    SettingsStore store(file);
    for (int i = 0; i < 2000; ++i) {
        store.SetString("key." + std::to_string(i), std::string(40, 'v'));
    }
    // The full set has to reach the file before the deletes. In a single save the keys would be
    // gone before they took up any pages, and no free pages would be left behind. With keptKeys at
    // 2000 the loop below deletes nothing.
    ASSERT_TRUE(store.Save());
    for (int i = keptKeys; i < 2000; ++i) {
        store.DeleteKey("key." + std::to_string(i));
    }
    ASSERT_TRUE(store.Save());
}

void MakeDamagedPages(const fs::path& file) {
    MakeLargeStore(file, 2000);
    std::string bytes = ReadBytes(file);
    ASSERT_GT(bytes.size(), 4u * 4096u);
    const std::string noise = RandomBytes(4096, 3);
    // Overwrites bytes 8192 to 12287. The header at the start stays whole, so the file still looks
    // like a database and the damage shows only further in.
    bytes.replace(2 * 4096, noise.size(), noise);
    WriteBytes(file, bytes);
}

void MakeTruncated(const fs::path& file) {
    MakeLargeStore(file, 2000);
    // The header survives but describes a database larger than what remains of the file.
    fs::resize_file(file, fs::file_size(file) / 2);
}

// The table itself reads fine; only a full check notices, before a later save trips over it.
void MakeDamagedFreePages(const fs::path& file) {
    MakeLargeStore(file, 10);
    std::string bytes = ReadBytes(file);
    ASSERT_GT(bytes.size(), 100u);
    const auto* header = reinterpret_cast<const unsigned char*>(bytes.data());
    // The SQLite header keeps the page size big-endian in bytes 16 and 17, so 0x10 0x00 gives 16
    // << 8 = 4096. Bytes 32 to 35 hold the number of the first free-list trunk page, or zero when
    // there are no free pages. Reading through unsigned char keeps bytes above 0x7f from turning
    // negative.
    const size_t pageSize = (header[16] << 8) | header[17];
    const size_t trunk = (header[32] << 24) | (header[33] << 16) | (header[34] << 8) | header[35];
    ASSERT_GT(trunk, 1u) << "deleting keys should leave free pages";
    ASSERT_GE(bytes.size(), trunk * pageSize);
    // Pages are numbered from 1, so page n starts at (n - 1) * pageSize: page 5 of 4096 bytes
    // starts at 16384. The noise is exactly one page long, which leaves the file size and the
    // neighbouring pages alone.
    bytes.replace((trunk - 1) * pageSize, pageSize, RandomBytes(pageSize, 4));
    WriteBytes(file, bytes);
}

TEST_F(SettingsStoreFileTest, BrokenFilesAreMovedAsideIntactAndTheStoreStartsEmpty) {
    const BrokenFileCase cases[] = {
        {"garbage bytes with a garbage journal", MakeGarbageWithJournal},
        {"short text file", MakeShortText},
        {"database of another program", MakeForeignDatabase},
        {"settings table with other columns", MakeSettingsTableWithOtherColumns},
        {"damaged pages", MakeDamagedPages},
        {"damaged free pages", MakeDamagedFreePages},
        {"cut in half", MakeTruncated},
    };
    for (const BrokenFileCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh folder for each case, so the single aside file expected below can only come from
        // this one.
        fs::remove_all(_dir);
        fs::create_directories(_dir);
        c.make(File());
        // Taken before the store opens the file, as the reference for the moved copy. The journal
        // reads as empty when the case made none.
        const std::string original = ReadBytes(File());
        const fs::path journal = File().string() + "-journal";
        const bool hadJournal = fs::exists(journal);
        const std::string originalJournal = ReadBytes(journal);

        LogCapture log;
        {
            SettingsStore store(File());
            // One error for the whole recovery, whatever the kind of damage; several lines or none
            // would both fail.
            EXPECT_EQ(log.Count(LogLevel::Error, File().string()), 1);
            EXPECT_EQ(store.file(), File());
            EXPECT_FALSE(store.HasKey("key.1"));
            EXPECT_FALSE(store.hasPendingChanges());
            store.SetInt("fresh", 1);
            EXPECT_TRUE(store.Save());
        }
        // Reopening shows that the replacement at the original path is itself a working store.
        EXPECT_EQ(SettingsStore(File()).GetInt("fresh"), 1);

        const std::vector<fs::path> aside = AsideFiles();
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_TRUE(log.Contains(aside[0].string())) << "the error names where the file went";
        for (const LogLine& line : log.lines()) {
            EXPECT_EQ(line.text.find('\n'), std::string::npos) << "one line: " << line.text;
        }
        // Compared inside EXPECT_TRUE so that a failure does not print whole binary files.
        EXPECT_TRUE(ReadBytes(aside[0]) == original) << "the broken file's bytes changed";
        if (hadJournal) {
            EXPECT_TRUE(ReadBytes(aside[0].string() + "-journal") == originalJournal) << "its journal changed";
        }
    }
}

TEST_F(SettingsStoreFileTest, SecondBrokenFileInTheSameSecondGetsItsOwnName) {
    for (unsigned round = 0; round < 3; ++round) {
        // Writes over the store left by the previous round with bytes from a new seed. If two
        // rounds chose the same aside name, the later file would replace the earlier and fewer
        // than three would remain.
        WriteBytes(File(), RandomBytes(1024, round));
        SettingsStore store(File());
    }
    const std::vector<fs::path> aside = AsideFiles();
    ASSERT_EQ(aside.size(), 3u);
    std::set<std::string> contents;
    for (const fs::path& file : aside) {
        contents.insert(ReadBytes(file));
    }
    EXPECT_EQ(contents.size(), 3u) << "no broken file was overwritten by a later one";
}

TEST_F(SettingsStoreFileTest, EmptyFilesBecomeTheStoreInPlace) {
    WriteBytes(File(), "");
    // Setting user_version makes SQLite write a header, so this file has content but no tables.
    // Unlike a database holding someone else's table, it counts as empty and is taken over in
    // place.
    ASSERT_EQ(RunSql(_dir / "empty-db.db", "PRAGMA user_version = 3;"), "");
    for (const fs::path& file : {File(), _dir / "empty-db.db"}) {
        SCOPED_TRACE(file.string());
        LogCapture log;
        {
            SettingsStore store(file);
            store.SetInt("k", 9);
            EXPECT_TRUE(store.Save());
        }
        EXPECT_EQ(SettingsStore(file).GetInt("k"), 9);
        EXPECT_EQ(log.Count(LogLevel::Error), 0);
    }
    EXPECT_TRUE(AsideFiles().empty());
}

// Refuses every write to a regular file while it lives, even for root.
class WritesRefused {
public:
    // Writes past `limit` bytes fail: 0 refuses all of them, a page's worth is a disk that fills up.
    explicit WritesRefused(rlim_t limit = 0) {
        getrlimit(RLIMIT_FSIZE, &_old);
        // Writing past the limit raises SIGXFSZ, which kills the process by default. With the
        // signal ignored, the write fails with an error that the store can handle.
        _oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit none = _old;
        // Only the soft limit is lowered. The hard limit stays as it was, so the destructor can
        // raise the soft one again without privileges. Both the limit and the signal handler apply
        // to the whole process, not just to the store.
        none.rlim_cur = limit;
        setrlimit(RLIMIT_FSIZE, &none);
    }
    ~WritesRefused() {
        // The limit goes back before the handler, so no write can run into the limit while the
        // signal is deadly again.
        setrlimit(RLIMIT_FSIZE, &_old);
        std::signal(SIGXFSZ, _oldHandler);
    }
    // A copy would restore the limit and the handler a second time, possibly while another
    // instance still relies on them.
    WritesRefused(const WritesRefused&) = delete;
    WritesRefused& operator=(const WritesRefused&) = delete;

private:
    rlimit _old{};
    void (*_oldHandler)(int) = nullptr;
};

TEST_F(SettingsStoreFileTest, FailedSaveKeepsChangesPendingAndTheNextSaveRetries) {
    {
        SettingsStore store(File());
        store.SetInt("kept", 1);
        store.SetInt("gone", 1);
        ASSERT_TRUE(store.Save());
        store.SetInt("kept", 2);
        store.DeleteKey("gone");
        LogCapture log;
        {
            WritesRefused refused;
            EXPECT_FALSE(store.Save());
            // The second attempt shows that a failed save neither drops the changes nor passes for
            // a success because nothing seems left to write. Each attempt logs its own error.
            EXPECT_FALSE(store.Save());
        }
        EXPECT_EQ(log.Count(LogLevel::Error, "save failed"), 2);
        EXPECT_TRUE(store.hasPendingChanges());
        EXPECT_EQ(store.GetInt("kept"), 2);
        // Opens a second store on the same file while the first still holds its unsaved changes,
        // so this reads what is on disk and not what is in memory.
        EXPECT_EQ(SettingsStore(File()).GetInt("kept"), 1) << "nothing of a failed save reaches the file";
        EXPECT_TRUE(store.Save());
        EXPECT_FALSE(store.hasPendingChanges());
    }
    SettingsStore store(File());
    EXPECT_EQ(store.GetInt("kept"), 2);
    EXPECT_FALSE(store.HasKey("gone"));
}

// The last save still in the write-ahead log, as a process killed before a checkpoint leaves it.
void LeaveInTheLog(const fs::path& file, int value) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    // Outside a transaction the update commits at once. It lands in the log only because the store
    // left the file in write-ahead mode, which the size check on the -wal file confirms.
    ASSERT_EQ(sqlite3_exec(db, ("UPDATE settings SET value = " + std::to_string(value) + " WHERE key = 'k'").c_str(),
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    // Closing the last connection normally copies the log into the database and deletes it. This
    // switch leaves the log in place.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_close(db);
    ASSERT_GT(fs::file_size(file.string() + "-wal"), 0u);
}

TEST_F(SettingsStoreFileTest, AStoreThatCannotBeWrittenIsLoadedReadOnlyAndNeverMovedAside) {
    const struct {
        const char* name;
        rlim_t limit;
        bool inTheLog;
    } cases[] = {
        {"no write at all, closed cleanly", 0, false},
        {"no write at all, last save in the log", 0, true},
        {"a disk that fills after one page, last save in the log", 4096, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(_dir);
        fs::create_directories(_dir);
        {
            SettingsStore store(File());
            store.SetInt("k", 1);
            store.SetString("name", "ada");
            ASSERT_TRUE(store.Save());
        }
        if (c.inTheLog) {
            LeaveInTheLog(File(), 2);
        }
        // The log holds 2 while the main file still holds 1, so reading 2 proves that the log was
        // taken into account although nothing could be written.
        const int expected = c.inTheLog ? 2 : 1;
        // Captures the main file alone, after the log was made, so any attempt to merge the log
        // into it would show up as a difference.
        const std::string before = ReadBytes(File());
        // The second start checks that the first one left nothing behind that changes how the
        // store loads.
        for (int start = 0; start < 2; ++start) {
            LogCapture log;
            // Declared before the store and therefore destroyed after it, so writes are still
            // refused while the store closes.
            WritesRefused refused(c.limit);
            SettingsStore store(File());
            EXPECT_EQ(store.GetInt("k"), expected);
            EXPECT_EQ(store.GetString("name"), "ada");
            // Has to stop the test on a mismatch, because the message below reads the first
            // captured line.
            ASSERT_EQ(log.Count(LogLevel::Error), 1);
            EXPECT_EQ(log.Count(LogLevel::Error, "read-only, settings will not be saved this run"), 1)
                << log.lines()[0].text;
            // This change must be lost: after the limit is lifted, the key has to read as the
            // expected value and not 9.
            store.SetInt("k", 9);
            store.Save();
        }
        EXPECT_TRUE(AsideFiles().empty());
        EXPECT_TRUE(ReadBytes(File()) == before) << "the store's file changed";
        EXPECT_EQ(SettingsStore(File()).GetInt("k"), expected) << "with the disk back, the settings are all there";
    }
}

TEST_F(SettingsStoreFileTest, AFreshStoreThatCannotBeWrittenIsNotCalledBrokenOnAnyStart) {
    for (rlim_t limit : {rlim_t(0), rlim_t(4096)}) {
        SCOPED_TRACE(limit);
        fs::remove_all(_dir);
        fs::create_directories(_dir);
        // The folder is not cleared between starts, so each one meets whatever the failed start
        // before it managed to write. Such a partial file must not be taken for a broken store.
        for (int start = 0; start < 3; ++start) {
            LogCapture log;
            {
                WritesRefused refused(limit);
                SettingsStore store(File());
                store.SetInt("k", 1);
                store.Save();
            }
            EXPECT_EQ(log.Count(LogLevel::Error, "settings will not be saved this run"), 1);
            EXPECT_EQ(log.Count(LogLevel::Error, "unreadable"), 0);
        }
        EXPECT_TRUE(AsideFiles().empty());
        SettingsStore store(File());
        store.SetInt("k", 3);
        EXPECT_TRUE(store.Save()) << "with the disk back, the store works in place";
        EXPECT_EQ(SettingsStore(File()).GetInt("k"), 3);
    }
}

TEST_F(SettingsStoreFileTest, ReadOnlyStoreLoadsButSaveFailsAndKeepsChanges) {
    if (IsRoot()) {
        GTEST_SKIP() << "permissions do not stop root; the refused-writes case covers the save path";
    }
    {
        SettingsStore store(File());
        store.SetInt("k", 1);
        ASSERT_TRUE(store.Save());
    }
    fs::permissions(File(), fs::perms::owner_read);
    // Read and execute on the folder still allow the file to be found and opened, but no journal
    // or other sidecar can be created next to it.
    fs::permissions(_dir, fs::perms::owner_read | fs::perms::owner_exec);
    LogCapture log;
    SettingsStore store(File());
    EXPECT_EQ(store.GetInt("k"), 1);
    store.SetInt("k", 2);
    EXPECT_FALSE(store.Save());
    EXPECT_TRUE(store.hasPendingChanges());
    EXPECT_GE(log.Count(LogLevel::Error, File().string()), 1);
    EXPECT_TRUE(AsideFiles().empty()) << "a read-only store is not a broken one";
}

// Kills the child when the test leaves early.
class Child {
public:
    explicit Child(pid_t pid) : _pid(pid) {}
    ~Child() {
        if (_pid > 0) {
            Kill();
        }
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    void Kill() {
        kill(_pid, SIGKILL);
        // Waiting reaps the child and returns only once it is gone, so its file locks are released
        // and its end of the pipe is closed.
        waitpid(_pid, nullptr, 0);
        // Keeps the destructor from signalling again, when the id could already belong to another
        // process.
        _pid = -1;
    }

private:
    pid_t _pid;
};

constexpr int kKillKeys = 1500;

std::string KillKey(int i) {
    return "key." + std::to_string(i);
}

// Saves every key set to the iteration number, over and over, reporting each finished save.
[[noreturn]] void SaveForever(const fs::path& file, int report) {
    // On Linux the kernel kills this child when its parent dies; otherwise a crashed test would
    // leave it saving forever.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    Log::MuteStderr(true);
    SettingsStore store(file);
    // Carries on from the value in the file: if it holds 4, the first save here writes 5. The
    // numbers therefore keep rising from one child to the next.
    for (int iteration = store.GetInt(KillKey(0)) + 1;; ++iteration) {
        for (int i = 0; i < kKillKeys; ++i) {
            store.SetInt(KillKey(i), iteration);
        }
        const int done = store.Save() ? iteration : -1;
        // An int is far below the size up to which pipe writes are atomic, so the parent never
        // sees half a report. A failed save is reported as -1 before the child leaves.
        if (write(report, &done, sizeof done) != sizeof done || done < 0) {
            // Skips the exit handlers and static destructors inherited from the test process,
            // which are not the child's to run.
            _exit(1);
        }
    }
}

TEST_F(SettingsStoreFileTest, KilledDuringSavesEveryKeyHoldsTheOldOrTheNewIteration) {
    {
        // This store is closed before the first fork, since an SQLite connection must not be
        // carried into a child process.
        SettingsStore store(File());
        for (int i = 0; i < kKillKeys; ++i) {
            store.SetInt(KillKey(i), 0);
        }
        ASSERT_TRUE(store.Save());
    }
    struct Moment {
        int savesFirst;
        int delayMicros;
    };
    // The delay runs from the last awaited report, so the kills fall at different points of
    // startup or of a later save. {0, 0} may strike before the child has even opened the file.
    const Moment moments[] = {{0, 0}, {0, 3000}, {1, 0}, {1, 150}, {2, 400}, {3, 900}, {5, 1700}, {8, 60}};
    int lastReported = 0;
    for (const Moment& moment : moments) {
        SCOPED_TRACE("after " + std::to_string(moment.savesFirst) + " saves +" + std::to_string(moment.delayMicros) +
                     "us");
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            SaveForever(File(), fds[1]);
        }
        // The parent must give up its copy of the write end, or the draining loop below would
        // never see the end of the pipe and would block.
        close(fds[1]);
        Child child(pid);
        int done = 0;
        for (int saves = 0; saves < moment.savesFirst; ++saves) {
            ASSERT_EQ(read(fds[0], &done, sizeof done), static_cast<ssize_t>(sizeof done));
            ASSERT_GT(done, 0) << "the child's save failed";
            lastReported = done;
        }
        usleep(static_cast<useconds_t>(moment.delayMicros));
        child.Kill();
        // Reports sent between the last awaited one and the kill are still in the pipe, and they
        // raise the iteration the file must at least hold.
        while (read(fds[0], &done, sizeof done) == static_cast<ssize_t>(sizeof done)) {
            ASSERT_GT(done, 0) << "the child's save failed";
            lastReported = done;
        }
        close(fds[0]);

        LogCapture log;
        SettingsStore store(File());
        EXPECT_EQ(log.Count(LogLevel::Error), 0);
        const int value = store.GetInt(KillKey(0), -1);
        // The child may die after a save is committed but before it is reported. If it last
        // reported 3, the file may hold 3 or 4, but nothing older or newer.
        EXPECT_TRUE(value == lastReported || value == lastReported + 1)
            << value << " after the child reported " << lastReported;
        int mismatched = 0;
        for (int i = 0; i < kKillKeys; ++i) {
            // A missing key reads as -1 and counts as a mismatch too. Counting gives one number on
            // failure instead of up to 1500 messages.
            mismatched += store.GetInt(KillKey(i), -1) != value ? 1 : 0;
        }
        EXPECT_EQ(mismatched, 0);
        // The next child starts from what the file holds, which can be one ahead of the last
        // report, and it may be killed before reporting anything itself.
        lastReported = value;
    }
}

} // namespace
