/*
 * Keeps typed settings in a map and persists them in a one-table SQLite file. The constructor
 * tries to open the file for writing, then in read-only ways, and moves it aside only when its
 * contents prove unusable; if nothing works the store lives in memory. Getters and setters touch
 * just the map, while setters and deletions note changed keys in `_dirty` or `_clearAll`. Save
 * turns those notes into one transaction and clears them once it commits. A process-wide pointer
 * gives access to a shared store.
 */
#include "engine/store/SettingsStore.h"

#include "engine/core/Log.h"

#include <sqlite3.h>

#include <array>
#include <atomic>
#include <cctype>
#include <climits>
#include <cstring>
#include <ctime>
#include <fstream>
#include <limits>
#include <system_error>

#include <unistd.h>

namespace engine {
namespace {

namespace fs = std::filesystem;

// These tags are written to the type column, so changing one makes Load skip the rows already
// saved under it.
constexpr std::string_view kIntTag = "int";
constexpr std::string_view kFloatTag = "float";
constexpr std::string_view kTextTag = "text";

// `value` has no declared type, so SQLite keeps each value in the storage class it was bound with,
// which Load checks against the tag. OpenFile insists on exactly these three columns in this
// order.
constexpr const char* kCreateTable =
    "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value) WITHOUT ROWID";
constexpr const char* kSelectAll = "SELECT key, type, value FROM settings";
// The type is replaced along with the value, since a key may change from, say, int to text.
constexpr const char* kUpsert = "INSERT INTO settings(key, type, value) VALUES(?1, ?2, ?3) "
                                "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr const char* kDeleteOne = "DELETE FROM settings WHERE key = ?1";
constexpr const char* kDeleteEvery = "DELETE FROM settings";

// Not owned; null means Shared falls back to its own store.
std::atomic<SettingsStore*> gShared{nullptr};

std::string Quoted(const fs::path& path) {
    return "'" + path.string() + "'";
}

// Text from the file, made safe for a one-line message: control bytes and quotes become escapes.
std::string Escaped(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : text) {
        // The backslash is escaped too, so an escape in the output cannot be confused with the
        // same characters in the input.
        if (c == '\\' || c == '\'') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c == 0x7f) {
            out += "\\x";
            // High half first: a newline, 0x0a, gives digits 0 and a, so it reads \x0a. Bytes from
            // 0x80 up pass through, which keeps UTF-8 text whole.
            out += kHex[c >> 4];
            out += kHex[c & 0xf];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// SQLite's multi-line report as one line, cut short.
std::string OneLine(std::string_view text) {
    constexpr std::size_t kLongest = 200;
    std::string out;
    for (char c : text) {
        const bool space = c == '\n' || c == '\r' || c == '\t';
        // A break at the start or after a space is dropped, so "a\n\nb" becomes "a b".
        if (space && (out.empty() || out.back() == ' ')) {
            continue;
        }
        out += space ? ' ' : c;
    }
    while (!out.empty() && out.back() == ' ') {
        out.pop_back();
    }
    // Escaping comes before the cut because it lengthens the text; the result is at most 200 bytes
    // plus the three dots.
    out = Escaped(out);
    if (out.size() > kLongest) {
        out.resize(kLongest);
        out += "...";
    }
    return out;
}

// SQLite may fail to allocate a connection at all, and then the code alone must supply the text.
std::string ErrorText(sqlite3* db, int code) {
    return db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(code);
}

// Codes that say the bytes are not a usable store, as opposed to the disk or another process
// getting in the way; only these justify moving the user's file aside.
bool MeansNotAStore(int code) {
    // Extended codes keep the primary code in the low byte: SQLITE_CORRUPT_INDEX is 779, and 779 &
    // 0xff is 11, SQLITE_CORRUPT.
    switch (code & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_FORMAT:
    case SQLITE_ERROR:
    case SQLITE_SCHEMA:
    case SQLITE_MISMATCH:
        return true;
    default:
        return false;
    }
}

bool Exists(const fs::path& path) {
    std::error_code ec;
    // Looks at the link itself, so a dangling symlink counts as taken.
    return fs::exists(fs::symlink_status(path, ec));
}

fs::path WithSuffix(const fs::path& path, std::string_view suffix) {
    fs::path result = path;
    result += std::string(suffix);
    return result;
}

// The folder matters as well as the file, because SQLite creates its journal files there. A
// missing file also gives true, since access fails on it.
bool IsReadOnly(const fs::path& file) {
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    return access(file.c_str(), W_OK) != 0 || access(folder.c_str(), W_OK) != 0;
}

// Characters such as '?', '#' and '%' have a meaning in a URI, so everything outside the plain set
// is percent-encoded byte by byte; a space, 0x20, becomes %20.
std::string UriPath(const fs::path& file) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string uri;
    for (unsigned char c : file.string()) {
        if (std::isalnum(c) || c == '/' || c == '.' || c == '_' || c == '-' || c == '~') {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 0xf];
        }
    }
    return uri;
}

// Suffixes SQLite adds to the database name for its companion files. They must travel with the
// database they belong to.
constexpr std::array<std::string_view, 3> kSidecars = {"-journal", "-wal", "-shm"};

std::string Timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// A free name for the broken file whose sidecar names are free too.
fs::path AsideName(const fs::path& file) {
    const std::string base = file.string() + ".corrupt-" + Timestamp();
    for (int counter = 1;; ++counter) {
        // The first try is the bare time-stamped name; the next ones end in "-2", "-3" and so on.
        fs::path candidate = counter == 1 ? fs::path(base) : fs::path(base + "-" + std::to_string(counter));
        bool free = !Exists(candidate);
        for (std::string_view sidecar : kSidecars) {
            free = free && !Exists(WithSuffix(candidate, sidecar));
        }
        if (free) {
            return candidate;
        }
    }
}

// Finalizes its statement on every way out of a scope. Finalizing null does nothing, so a failed
// prepare needs no special case.
struct Statement {
    sqlite3_stmt* stmt = nullptr;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    Statement() = default;
    ~Statement() { sqlite3_finalize(stmt); }
};

} // namespace

SettingsStore::SettingsStore() = default;

// Works down a ladder: write, immutable read, one-time snapshot, then moving the file aside and
// starting fresh. `notAStore` steers it: a file that merely cannot be reached is left in place,
// and the store runs from memory.
SettingsStore::SettingsStore(const fs::path& file) : _file(file) {
    if (_file.has_parent_path()) {
        std::error_code ec;
        fs::create_directories(_file.parent_path(), ec);
        if (ec) {
            Log::Error("settings store " + Quoted(_file) + ": cannot create its folder (" + ec.message() +
                       "); settings will not be saved this run");
            FallBackToMemory();
            return;
        }
    }

    std::string reason;
    bool notAStore = false;
    if (OpenFile(reason, notAStore, OpenMode::Write)) {
        return;
    }
    // A locked-down store still has the player's settings; show them even though saves will fail.
    if (!notAStore && IsReadOnly(_file) && OpenFile(reason, notAStore, OpenMode::Immutable)) {
        return;
    }
    // A full disk, or a shared-memory file that cannot grow: the settings can still be read.
    if (!notAStore && Exists(_file)) {
        // The next OpenFile overwrites `reason`, but the write error is what the log should
        // report.
        const std::string writeFault = reason;
        if (OpenFile(reason, notAStore, OpenMode::Snapshot)) {
            Log::Error("settings store " + Quoted(_file) + ": cannot write to it (" + writeFault +
                       "); loaded it read-only, settings will not be saved this run");
            // The snapshot has already closed the connection. Unlike FallBackToMemory, this keeps
            // the loaded values.
            _file.clear();
            return;
        }
        // When the snapshot finds the contents bad, its own reason stands and goes into the
        // move-aside message.
        if (!notAStore) {
            reason = writeFault;
        }
    }
    if (!notAStore || !Exists(_file)) {
        Log::Error("settings store " + Quoted(_file) + ": cannot open (" + reason +
                   "); settings will not be saved this run");
        FallBackToMemory();
        return;
    }
    if (!MoveAside(reason)) {
        FallBackToMemory();
        return;
    }
    // The old name is free again, so this open creates a new database there.
    if (!OpenFile(reason, notAStore, OpenMode::Write)) {
        Log::Error("settings store " + Quoted(_file) + ": cannot create a fresh file (" + reason +
                   "); settings will not be saved this run");
        FallBackToMemory();
    }
}

SettingsStore::~SettingsStore() {
    // Passing false lets SQLite fold the log into the file as it closes. Pending changes are not
    // written here, so call Save first.
    CloseFile(false);
}

// Expects `_db` to be null. On failure `reason` is set, the connection is closed, and `notAStore`
// tells whether the contents are to blame. On success the values are loaded, and the connection
// stays open except in Snapshot mode.
bool SettingsStore::OpenFile(std::string& reason, bool& notAStore, OpenMode mode) {
    // The constructor reuses the flag across attempts, so an earlier verdict must not linger.
    notAStore = false;
    std::error_code ec;
    const fs::file_status status = fs::status(_file, ec);
    if (fs::exists(status)) {
        if (!fs::is_regular_file(status)) {
            reason = "not a regular file";
            notAStore = true;
            return false;
        }
        // Judge the header ourselves: SQLite would take a foreign file's "-journal" neighbour for a
        // hot journal and delete it.
        if (fs::file_size(_file, ec) > 0 && !ec) {
            // An empty file skips this test, because SQLite accepts it as a new database.
            std::ifstream in(_file, std::ios::binary);
            if (!in) {
                // `notAStore` stays false: failing to read the file says nothing about its
                // contents.
                reason = "cannot read the file";
                return false;
            }
            char header[16] = {};
            in.read(header, sizeof header);
            // The signature is 15 characters plus the terminating zero, 16 bytes in all. A shorter
            // file fails on the count.
            if (in.gcount() != sizeof header || std::memcmp(header, "SQLite format 3", 16) != 0) {
                reason = "not a database file";
                notAStore = true;
                return false;
            }
        }
    }

    // Without a writable folder there is no -shm for the write-ahead log; immutable reads without one.
    const bool immutable = mode == OpenMode::Immutable;
    // Only Write may create the file; the other modes are for reading what is already there.
    // NOMUTEX leaves out SQLite's own locking, so two threads must not use the connection at once.
    const int flags = immutable               ? SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX
                      : mode == OpenMode::Write ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX
                                                : SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX;
    const std::string name = immutable ? "file:" + UriPath(_file) + "?immutable=1" : _file.string();
    int code = sqlite3_open_v2(name.c_str(), &_db, flags, nullptr);
    if (code != SQLITE_OK) {
        // A failed open usually still yields a handle, which holds the message and must be closed
        // after it is read.
        reason = ErrorText(_db, code);
        CloseFile(true);
        return false;
    }
    sqlite3_extended_result_codes(_db, 1);
    // Another instance may be mid-save; wait for it rather than call the file broken.
    sqlite3_busy_timeout(_db, 1000);
    if (mode == OpenMode::Snapshot) {
        // Exclusive locking keeps the write-ahead log's index in memory, so reading it needs no
        // shared-memory file; the lock lasts only until the values are read.
        sqlite3_exec(_db, "PRAGMA locking_mode=EXCLUSIVE", nullptr, nullptr, nullptr);
    }

    // Callers build the text before the call, as SQLite's message is lost once the connection
    // closes.
    auto fail = [&](int failCode, std::string text) {
        reason = std::move(text);
        notAStore = MeansNotAStore(failCode);
        CloseFile(true);
        return false;
    };

    // Reads come first: nothing may be written before the file has proven to be a store.
    int tables = 0;
    {
        Statement check;
        // A sound database answers with the single row "ok"; any other row describes a problem.
        code = sqlite3_prepare_v2(_db, "PRAGMA quick_check", -1, &check.stmt, nullptr);
        if (code != SQLITE_OK) {
            return fail(code, ErrorText(_db, code));
        }
        while ((code = sqlite3_step(check.stmt)) == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check.stmt, 0));
            if (text == nullptr || std::strcmp(text, "ok") != 0) {
                // The first problem is enough to judge the file; SQLite's text may span lines.
                return fail(SQLITE_CORRUPT, "integrity check failed: " + OneLine(text ? text : "?"));
            }
        }
        if (code != SQLITE_DONE) {
            return fail(code, ErrorText(_db, code));
        }
        Statement count;
        code = sqlite3_prepare_v2(_db, "SELECT count(*) FROM sqlite_schema", -1, &count.stmt, nullptr);
        if (code == SQLITE_OK) {
            code = sqlite3_step(count.stmt);
        }
        if (code != SQLITE_ROW) {
            return fail(code, ErrorText(_db, code));
        }
        // Zero means a new or empty database, which needs its table created below.
        tables = sqlite3_column_int(count.stmt, 0);
    }

    if (tables > 0) {
        std::vector<std::string> columns;
        Statement info;
        code = sqlite3_prepare_v2(_db, "PRAGMA table_info(settings)", -1, &info.stmt, nullptr);
        if (code != SQLITE_OK) {
            return fail(code, ErrorText(_db, code));
        }
        while ((code = sqlite3_step(info.stmt)) == SQLITE_ROW) {
            const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(info.stmt, 1));
            columns.emplace_back(name ? name : "");
        }
        if (code != SQLITE_DONE) {
            return fail(code, ErrorText(_db, code));
        }
        if (columns != std::vector<std::string>{"key", "type", "value"}) {
            // SQLITE_ERROR is passed because MeansNotAStore accepts it, which marks a foreign
            // database to be moved aside.
            return fail(SQLITE_ERROR, columns.empty() ? "no settings table" : "the settings table has other columns");
        }
    }

    if (mode == OpenMode::Snapshot) {
        if (tables == 0) {
            reason = "the file holds no settings";
            CloseFile(true);
            return false;
        }
        // A failed Load has already closed the connection; closing again does nothing.
        const bool loaded = Load(reason, notAStore);
        CloseFile(true);
        return loaded;
    }

    // From here on the file is written to: a failure says nothing about what it held.
    if (sqlite3_db_readonly(_db, "main") == 1) {
        Log::Warning("settings store " + Quoted(_file) + " is read-only; saving will fail");
    } else {
        // WAL: a save is one append that a killed process leaves either whole or ignored, with no
        // fsync per save; NORMAL syncs at checkpoints, so power loss can drop only the last saves.
        const char* mode = "";
        Statement journal;
        if (sqlite3_prepare_v2(_db, "PRAGMA journal_mode=WAL", -1, &journal.stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(journal.stmt) == SQLITE_ROW) {
            mode = reinterpret_cast<const char*>(sqlite3_column_text(journal.stmt, 0));
        }
        if (mode != nullptr && sqlite3_stricmp(mode, "wal") == 0) {
            sqlite3_exec(_db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
        } else {
            // The rollback journal needs FULL to stay atomic across power loss.
            Log::Warning("settings store " + Quoted(_file) + ": write-ahead log unavailable, using a rollback journal");
            sqlite3_exec(_db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
        }
        if (tables == 0) {
            char* message = nullptr;
            code = sqlite3_exec(_db, kCreateTable, nullptr, nullptr, &message);
            if (code != SQLITE_OK) {
                // Both the returned text and the connection's message are copied before they are
                // freed.
                std::string text = message ? message : ErrorText(_db, code);
                sqlite3_free(message);
                // The file was empty; failing to set it up says nothing about its contents.
                notAStore = false;
                reason = "cannot create the settings table: " + text;
                CloseFile(true);
                return false;
            }
        }
    }

    // No table could be created on a read-only connection. SQLITE_READONLY does not count against
    // the contents, so the file stays where it is.
    if (tables == 0 && sqlite3_db_readonly(_db, "main") == 1) {
        return fail(SQLITE_READONLY, "the file is empty and read-only");
    }

    struct Prepared {
        const char* sql;
        sqlite3_stmt** stmt;
    };
    // Preparing needs the table to exist, so a table that was not really written shows up here
    // rather than at the first save.
    for (const Prepared& p :
         {Prepared{kUpsert, &_upsert}, Prepared{kDeleteOne, &_deleteOne}, Prepared{kDeleteEvery, &_deleteEvery}}) {
        code = sqlite3_prepare_v3(_db, p.sql, -1, SQLITE_PREPARE_PERSISTENT, p.stmt, nullptr);
        if (code != SQLITE_OK) {
            // A table we just created and could not write is missing: the write failed, not the file.
            const bool created = tables == 0;
            std::string text = ErrorText(_db, code);
            fail(code, created ? "cannot create the settings table: " + text : text);
            // A missing table reports SQLITE_ERROR, which would otherwise get the file moved
            // aside.
            notAStore = notAStore && !created;
            return false;
        }
    }

    return Load(reason, notAStore);
}

// Fills `_values` from the table, skipping rows it cannot represent. On an SQLite error it drops
// what it read and closes the connection.
bool SettingsStore::Load(std::string& reason, bool& notAStore) {
    _values.clear();
    Statement select;
    int code = sqlite3_prepare_v2(_db, kSelectAll, -1, &select.stmt, nullptr);
    if (code == SQLITE_OK) {
        while ((code = sqlite3_step(select.stmt)) == SQLITE_ROW) {
            sqlite3_stmt* row = select.stmt;
            const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
            if (keyText == nullptr) {
                continue;
            }
            // The byte count is asked for after the text, so it measures the UTF-8 form, and it
            // keeps any embedded zero bytes.
            std::string key(keyText, static_cast<size_t>(sqlite3_column_bytes(row, 0)));
            const auto* tagText = reinterpret_cast<const char*>(sqlite3_column_text(row, 1));
            const std::string_view tag = tagText ? tagText : "";
            const int storage = sqlite3_column_type(row, 2);
            if (tag == kIntTag && storage == SQLITE_INTEGER) {
                const sqlite3_int64 value = sqlite3_column_int64(row, 2);
                // SQLite integers have 64 bits: 3000000000 is a valid row but does not fit a
                // 32-bit int, so it falls through to the warning.
                if (value >= INT_MIN && value <= INT_MAX) {
                    // The key is moved only in branches that then continue, so the warning below
                    // still has it intact.
                    _values[std::move(key)] = static_cast<int>(value);
                    continue;
                }
            } else if (tag == kFloatTag && storage != SQLITE_TEXT && storage != SQLITE_BLOB) {
                // SQLite stores a NaN as NULL.
                _values[std::move(key)] = storage == SQLITE_NULL ? std::numeric_limits<float>::quiet_NaN()
                                                                 : static_cast<float>(sqlite3_column_double(row, 2));
                continue;
            } else if (tag == kTextTag && storage == SQLITE_TEXT) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 2));
                _values[std::move(key)] = std::string(text, static_cast<size_t>(sqlite3_column_bytes(row, 2)));
                continue;
            }
            // Likely written by a newer build; the row stays in the file untouched.
            const bool known = tag == kIntTag || tag == kFloatTag || tag == kTextTag;
            // Tag "int" on a text value gives the first wording; a tag outside the three known
            // ones gives the second.
            Log::Warning("settings store " + Quoted(_file) + ": skipping key '" + Escaped(key) + "'" +
                         (known ? ": its value does not fit type '" : " of unknown type '") + Escaped(tag) + "'");
        }
    }
    // Also catches a failed prepare, whose code is not SQLITE_DONE either.
    if (code != SQLITE_DONE) {
        reason = ErrorText(_db, code);
        notAStore = MeansNotAStore(code);
        // Rows read before the error go too, so callers do not see half a set of settings.
        _values.clear();
        CloseFile(true);
        return false;
    }
    return true;
}

void SettingsStore::CloseFile(bool leaveFileAsIs) {
    for (sqlite3_stmt** stmt : {&_upsert, &_deleteOne, &_deleteEvery}) {
        // Reset to null as well, because the constructor may open the file again and call this
        // several times.
        sqlite3_finalize(*stmt);
        *stmt = nullptr;
    }
    if (_db == nullptr) {
        return;
    }
    if (leaveFileAsIs) {
        // Closing would otherwise checkpoint the log into a file we are about to call broken.
        sqlite3_db_config(_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    }
    // A caller's local Statement may still be open here; close_v2 then puts off the real close
    // until that is finalized, where sqlite3_close would refuse.
    sqlite3_close_v2(_db);
    _db = nullptr;
}

// Renames the database first and then its companions under the same new name. It logs its own
// failures, so the constructor just falls back to memory.
bool SettingsStore::MoveAside(std::string_view reason) {
    CloseFile(true);
    const fs::path aside = AsideName(_file);
    std::error_code ec;
    fs::rename(_file, aside, ec);
    if (ec) {
        Log::Error("settings store " + Quoted(_file) + " is unreadable (" + std::string(reason) +
                   ") and cannot be moved aside (" + ec.message() + "); settings will not be saved this run");
        return false;
    }
    // A journal or log left under the old name could be taken for the fresh database's own.
    for (std::string_view sidecar : kSidecars) {
        const fs::path from = WithSuffix(_file, sidecar);
        if (Exists(from)) {
            fs::rename(from, WithSuffix(aside, sidecar), ec);
            if (ec) {
                Log::Error("settings store " + Quoted(_file) + ": cannot move " + Quoted(from) + " aside (" +
                           ec.message() + "); settings will not be saved this run");
                return false;
            }
        }
    }
    Log::Error("settings store " + Quoted(_file) + " is unreadable (" + std::string(reason) + "); moved it to " +
               Quoted(aside) + " and starting empty");
    return true;
}

// With no connection, getters and setters go on working on the map, and Save just discards its
// notes.
void SettingsStore::FallBackToMemory() {
    CloseFile(true);
    _file.clear();
    _values.clear();
}

// There is no conversion between types: a key holding the float 2.0 gives `defaultValue` here,
// just as a missing key does.
int SettingsStore::GetInt(std::string_view key, int defaultValue) const {
    auto it = _values.find(key);
    if (it == _values.end()) {
        return defaultValue;
    }
    const int* value = std::get_if<int>(&it->second);
    return value ? *value : defaultValue;
}

float SettingsStore::GetFloat(std::string_view key, float defaultValue) const {
    auto it = _values.find(key);
    if (it == _values.end()) {
        return defaultValue;
    }
    const float* value = std::get_if<float>(&it->second);
    return value ? *value : defaultValue;
}

std::string SettingsStore::GetString(std::string_view key, std::string_view defaultValue) const {
    auto it = _values.find(key);
    if (it == _values.end()) {
        return std::string(defaultValue);
    }
    const std::string* value = std::get_if<std::string>(&it->second);
    return value ? *value : std::string(defaultValue);
}

// Changes memory only; nothing reaches the file before Save.
void SettingsStore::Set(std::string_view key, Value value) {
    auto it = _values.find(key);
    if (it == _values.end()) {
        it = _values.emplace(std::string(key), std::move(value)).first;
    } else {
        it->second = std::move(value);
    }
    // Only the key is noted. Save looks up the value then, so setting a key five times writes just
    // the last value.
    if (_dirty.find(key) == _dirty.end()) {
        _dirty.emplace(key);
    }
}

void SettingsStore::SetInt(std::string_view key, int value) {
    Set(key, value);
}
void SettingsStore::SetFloat(std::string_view key, float value) {
    Set(key, value);
}
void SettingsStore::SetString(std::string_view key, std::string_view value) {
    Set(key, std::string(value));
}

bool SettingsStore::HasKey(std::string_view key) const {
    return _values.find(key) != _values.end();
}

void SettingsStore::DeleteKey(std::string_view key) {
    auto it = _values.find(key);
    if (it == _values.end()) {
        return;
    }
    _values.erase(it);
    // A dirty key with no entry in `_values` is how Save recognises a deletion.
    if (_dirty.find(key) == _dirty.end()) {
        _dirty.emplace(key);
    }
}

void SettingsStore::DeleteAll() {
    _values.clear();
    // Clearing everything covers the earlier changes. Keys set from now on are noted again and
    // written after the clearing, so DeleteAll followed by one SetInt saves a table with one row.
    _dirty.clear();
    _clearAll = true;
}

bool SettingsStore::Save() {
    if (!hasPendingChanges()) {
        return true;
    }
    // A memory-only store has nowhere to write, so the notes are dropped and the save counts as
    // done.
    if (_db == nullptr) {
        _dirty.clear();
        _clearAll = false;
        return true;
    }

    // Reset makes the statement reusable, and clearing the bindings drops its pointers into our
    // strings. DONE becomes OK so that one test, `code == SQLITE_OK`, carries the whole
    // transaction.
    auto step = [](sqlite3_stmt* stmt) {
        const int code = sqlite3_step(stmt);
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        return code == SQLITE_DONE ? SQLITE_OK : code;
    };

    // IMMEDIATE takes the write lock up front, so a competing writer is met here, after a wait of
    // up to a second, and not halfway through the changes.
    int code = sqlite3_exec(_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (code == SQLITE_OK && _clearAll) {
        // Runs before the upserts, which would otherwise be wiped, and also removes rows that Load
        // skipped.
        code = step(_deleteEvery);
    }
    for (auto key = _dirty.begin(); code == SQLITE_OK && key != _dirty.end(); ++key) {
        const int keyLength = static_cast<int>(key->size());
        auto value = _values.find(*key);
        if (value == _values.end()) {
            // SQLITE_STATIC makes no copy; the key lives in `_dirty`, which does not change until
            // the statement has run.
            sqlite3_bind_text(_deleteOne, 1, key->data(), keyLength, SQLITE_STATIC);
            code = step(_deleteOne);
            continue;
        }
        sqlite3_bind_text(_upsert, 1, key->data(), keyLength, SQLITE_STATIC);
        if (const int* i = std::get_if<int>(&value->second)) {
            sqlite3_bind_text(_upsert, 2, kIntTag.data(), static_cast<int>(kIntTag.size()), SQLITE_STATIC);
            sqlite3_bind_int(_upsert, 3, *i);
        } else if (const float* f = std::get_if<float>(&value->second)) {
            sqlite3_bind_text(_upsert, 2, kFloatTag.data(), static_cast<int>(kFloatTag.size()), SQLITE_STATIC);
            // A double holds any float exactly, so Load's cast back gives the same number.
            sqlite3_bind_double(_upsert, 3, static_cast<double>(*f));
        } else {
            const std::string& s = std::get<std::string>(value->second);
            sqlite3_bind_text(_upsert, 2, kTextTag.data(), static_cast<int>(kTextTag.size()), SQLITE_STATIC);
            sqlite3_bind_text(_upsert, 3, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
        }
        code = step(_upsert);
    }
    if (code == SQLITE_OK) {
        code = sqlite3_exec(_db, "COMMIT", nullptr, nullptr, nullptr);
    }
    if (code != SQLITE_OK) {
        Log::Error("settings store " + Quoted(_file) + ": save failed (" + ErrorText(_db, code) +
                   "); changes kept for the next save");
        // Autocommit is off only while a transaction is open. A failed BEGIN opened none, and some
        // errors roll back by themselves. The log call comes first because ROLLBACK would replace
        // the error message.
        if (sqlite3_get_autocommit(_db) == 0) {
            sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
        }
        return false;
    }
    // Reached only after the commit, so a failed save keeps its notes and the next one repeats
    // them all.
    _dirty.clear();
    _clearAll = false;
    return true;
}

SettingsStore& SettingsStore::Shared() {
    if (SettingsStore* store = gShared.load(std::memory_order_acquire)) {
        return *store;
    }
    // Built on first use, with no file, when no store has been set; later calls without one share
    // it and its values.
    static SettingsStore fallback;
    return fallback;
}

// Takes no ownership: the store must outlive its use through Shared, or be replaced first. Null
// brings back the fallback.
void SettingsStore::SetShared(SettingsStore* store) {
    gShared.store(store, std::memory_order_release);
}

} // namespace engine
