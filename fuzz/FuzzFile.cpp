/*
 * Turns input bytes into files for readers that take paths, in a scratch folder named by process
 * id so that parallel runs stay apart. The first call that needs the folder creates it, and later
 * calls share it.
 */
#include "fuzz/FuzzFile.h"

#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

#include "engine/core/Log.h"

namespace fs = std::filesystem;

void FuzzFile::QuietLog() {
    engine::Log::MuteStderr(true);
}

const fs::path& FuzzFile::Folder() {
    static const fs::path folder = [] {
        // scripts/fuzz names a folder it removes afterwards; libFuzzer does not always run exit handlers.
        const char* given = std::getenv("FACECHASE_FUZZ_TMP");
        const fs::path base = given ? fs::path(given)
                              : fs::exists("/dev/shm") ? fs::path("/dev/shm")
                                                       : fs::temp_directory_path();
        fs::path dir = base / ("facechase-fuzz-" + std::to_string(getpid()));
        fs::create_directories(dir);
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(Folder(), ec);
        });
        return dir;
    }();
    return folder;
}

fs::path FuzzFile::Write(const std::string& name, const std::uint8_t* data, std::size_t size) {
    const fs::path file = Folder() / name;
    // Truncating matters: a shorter input must not keep the tail of a longer one written under the
    // same name.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    // The stream closes as the function returns, so the bytes are flushed before the caller opens
    // the path.
    return file;
}

void FuzzFile::Clear() {
    std::error_code ec;
    // With the error code, a folder that cannot be opened gives an empty loop instead of an
    // exception.
    for (const auto& entry : fs::directory_iterator(Folder(), ec)) {
        fs::remove_all(entry.path(), ec);
    }
}
