/*
 * Finds level files by name, keeps the parsed ones in memory and builds scenes from them. The
 * functions share one process-wide Library, which holds the two directories, the parsed levels and
 * the last build error. BuildScene takes the level from Get, derives a cache key for the
 * navigation mesh and passes both to LevelBuilder together with the current WorldSystems, which
 * must therefore exist first.
 */
#include "game/level/LevelLibrary.h"

#include <cstdint>
#include <fstream>
#include <iomanip>
#include <map>
#include <sstream>

#include "engine/core/Log.h"
#include "game/level/LevelFile.h"
#include "game/level/WorldSystems.h"

namespace fs = std::filesystem;

namespace {

// Bump when the way a level becomes a navigation mesh changes, so old caches are ignored.
constexpr int NAV_CACHE_VERSION = 2;

struct Library {
    fs::path levelsDir = fs::path(FACECHASE_ASSETS_DIR) / "levels";
    fs::path cacheDir;
    // std::less<> lets Get search with a string_view without building a string.
    std::map<std::string, std::shared_ptr<const LevelData>, std::less<>> parsed;
    std::string lastError;
};

// Created on first use, so it is ready even if called while other statics are being initialised.
Library& State() {
    static Library library;
    return library;
}

// FNV-1a of the file's bytes: the cache key of its navigation mesh.
std::string HashOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::uint64_t hash = 1469598103934665603ull;
    char c;
    while (in.get(c)) {
        // The cast keeps bytes from 0x80 up from being sign-extended, which would make the hash
        // differ between platforms with signed and unsigned char.
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    }
    std::ostringstream out;
    out << std::hex << std::setw(16) << std::setfill('0') << hash;
    return out.str();
}

} // namespace

// Drops the parsed levels because the same name may mean another file in the new directory. Levels
// already handed out stay alive through their shared pointers.
void LevelLibrary::Configure(fs::path levelsDir, fs::path cacheDir) {
    Library& l = State();
    l.levelsDir = std::move(levelsDir);
    l.cacheDir = std::move(cacheDir);
    l.parsed.clear();
    l.lastError.clear();
}

fs::path LevelLibrary::FileOf(std::string_view name) { return State().levelsDir / (std::string(name) + ".json"); }

// Only successes are stored, so a level that failed is read again on the next call.
LoadResult<std::shared_ptr<const LevelData>> LevelLibrary::Get(std::string_view name) {
    using Result = LoadResult<std::shared_ptr<const LevelData>>;
    Library& l = State();
    if (auto it = l.parsed.find(name); it != l.parsed.end()) {
        return Result::Ok(it->second);
    }
    auto loaded = LevelFile::Load(FileOf(name));
    if (!loaded) {
        return Result::Fail(loaded.error());
    }
    // A copied or renamed file would otherwise play as a level it is not.
    if (loaded.value().name != name) {
        return Result::Fail(FileOf(name).string() + ": name: must be \"" + std::string(name) +
                            "\", the level it is loaded as, not \"" + loaded.value().name + "\"");
    }
    auto level = std::make_shared<const LevelData>(std::move(loaded.value()));
    l.parsed.emplace(std::string(name), level);
    return Result::Ok(level);
}

LoadResult<LevelBuilder::Report> LevelLibrary::BuildScene(std::string_view name) {
    using Result = LoadResult<LevelBuilder::Report>;
    Library& l = State();
    // Failures of BuildScene go through here, so lastError and the log agree. A later success does
    // not reset the error; ClearError or Configure does.
    auto fail = [&](const std::string& message) {
        l.lastError = message;
        engine::Log::Error(message);
        return Result::Fail(message);
    };
    WorldSystems* systems = WorldSystems::Current();
    if (!systems) {
        return fail("Level '" + std::string(name) + "' needs the world systems to be running");
    }
    auto level = Get(name);
    if (!level) {
        // Removes the previous level's navigation, since the builder, which would otherwise deal
        // with it, is not reached.
        systems->SetNavMesh(nullptr);
        return fail(level.error());
    }
    const fs::path file = FileOf(name);
    // Without a cache directory the file is not hashed. Otherwise the key joins name, hash and
    // version, as in "Map3-<16 hex digits>-v2", so changing one of them leads to a different cache
    // entry.
    const std::string key = l.cacheDir.empty()
                                ? std::string()
                                : std::string(name) + "-" + HashOf(file) + "-v" + std::to_string(NAV_CACHE_VERSION);
    auto built = LevelBuilder::Build(level.value(), *systems, file.string(), l.cacheDir, key);
    if (!built) {
        return fail(built.error());
    }
    return built;
}

const std::string& LevelLibrary::lastError() { return State().lastError; }
void LevelLibrary::ClearError() { State().lastError.clear(); }
