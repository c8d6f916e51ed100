// Tuning input, however damaged. The first byte picks what it replaces: 0 an overrides file
// (--tuning), 1 to 4 one of the shipped tuning files; the rest is the file. The load gives
// records or one message; nothing may crash, hang or overflow.
#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "fuzz/FuzzFile.h"
#include "game/state/TuningAssets.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fs::path tuning = [] {
        FuzzFile::QuietLog();
        const fs::path dir = FuzzFile::Folder() / "tuning";
        fs::create_directories(dir);
        for (const auto& entry : fs::directory_iterator(FACECHASE_TUNING_DIR)) {
            if (!entry.is_regular_file()) {
                continue; // examples/ and the like: not read by the game
            }
            fs::copy_file(entry.path(), dir / entry.path().filename(), fs::copy_options::overwrite_existing);
        }
        return dir;
    }();
    if (size == 0) {
        return 0;
    }
    const int which = data[0] % 5;
    ++data;
    --size;
    if (which == 0) {
        auto overrides = TuningAssets::LoadOverridesFile(FuzzFile::Write("overrides.json", data, size));
        if (overrides) {
            (void)TuningAssets::Load(tuning, &overrides.value(), "overrides.json");
        }
        return 0;
    }
    const std::string_view names[] = {TuningAssets::GAME_CONFIG_FILE, TuningAssets::PLAYERS_FILE,
                                      TuningAssets::BOTS_FILE, TuningAssets::ALLIES_FILE};
    const fs::path file = tuning / names[which - 1];
    const fs::path kept = FuzzFile::Folder() / "kept.json";
    fs::copy_file(file, kept, fs::copy_options::overwrite_existing);
    FuzzFile::Write("tuning/" + std::string(names[which - 1]), data, size);
    (void)TuningAssets::Load(tuning);
    fs::copy_file(kept, file, fs::copy_options::overwrite_existing);
    return 0;
}
