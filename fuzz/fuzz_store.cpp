// A settings store file, however damaged: opening it loads its settings, or moves a broken file
// aside and starts empty, or says why it cannot; a save then works or fails cleanly.
#include <cstddef>
#include <cstdint>

#include "engine/store/SettingsStore.h"
#include "fuzz/FuzzFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (FuzzFile::QuietLog(), true);
    (void)quiet;
    FuzzFile::Clear();
    const auto file = FuzzFile::Write("settings.db", data, size);
    {
        engine::SettingsStore store(file);
        (void)store.GetInt("volume");
        (void)store.GetFloat("sensitivity");
        (void)store.GetString("name");
        store.SetInt("volume", 3);
        store.SetString("name", "fuzz");
        store.DeleteKey("sensitivity");
        (void)store.Save();
    }
    engine::SettingsStore again(file);
    (void)again.GetInt("volume");
    return 0;
}
