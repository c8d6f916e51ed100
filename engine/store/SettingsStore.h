#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// The persistent settings store: string keys to int, float or text values.
// Writes are held in memory until Save(), which commits every change in one transaction, so a
// process killed during a save leaves each key with its old or its new value.
// A file whose content is not a store is moved aside (renamed with a timestamp), an error is
// logged, and the store starts empty; the broken file is never overwritten. A store that cannot be
// written (a full disk, a locked-down folder) is never moved aside: its values are loaded when they
// can be read, and the error says that settings will not be saved this run.
class SettingsStore {
public:
    // An in-memory store that is never written to disk (tests, and the fallback before the app
    // has opened its own).
    SettingsStore();
    // Opens or creates the store file; parent folders are created as needed.
    explicit SettingsStore(const std::filesystem::path& file);
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // A key holding a value of another type reads as the default.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;

    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);

    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Commits the pending changes. False (with an error logged) when the disk refused them; the
    // changes stay pending and the next Save tries again.
    bool Save();

    // The file behind the store; empty for an in-memory store.
    const std::filesystem::path& file() const { return _file; }
    bool hasPendingChanges() const { return !_dirty.empty() || _clearAll; }

    // The store the game's static helpers use. Until the app installs one, an in-memory store.
    static SettingsStore& Shared();
    // Installs the shared store; nullptr returns to the in-memory fallback. Not owned.
    static void SetShared(SettingsStore* store);

    using Value = std::variant<int, float, std::string>;

private:
    // Write: the store as usual. Immutable: reads only, for a folder that cannot be written.
    // Snapshot: reads the values (and the write-ahead log's) without writing a byte, then closes.
    enum class OpenMode { Write, Immutable, Snapshot };
    // False with the reason on failure; notAStore tells a broken file from a disk that got in the way.
    bool OpenFile(std::string& reason, bool& notAStore, OpenMode mode);
    bool Load(std::string& reason, bool& notAStore);
    bool MoveAside(std::string_view reason);
    void CloseFile(bool leaveFileAsIs);
    void FallBackToMemory();
    void Set(std::string_view key, Value value);

    std::filesystem::path _file;
    sqlite3* _db = nullptr;
    sqlite3_stmt* _upsert = nullptr;
    sqlite3_stmt* _deleteOne = nullptr;
    sqlite3_stmt* _deleteEvery = nullptr;
    std::map<std::string, Value, std::less<>> _values;
    std::set<std::string, std::less<>> _dirty; // keys changed or deleted since the last save
    bool _clearAll = false;
};

} // namespace engine
