#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>

// The readers under test take files, as the game gives them: each run writes its input to a file
// in a folder of its own under $FACECHASE_FUZZ_TMP, else a RAM disk when there is one.
class FuzzFile {
public:
    // Quiets the log, so a run that only rejects its input prints nothing.
    static void QuietLog();
    // The run's private folder, made once.
    static const std::filesystem::path& Folder();
    // Writes the bytes to `name` in the folder and returns its path.
    static std::filesystem::path Write(const std::string& name, const std::uint8_t* data, std::size_t size);
    // Removes everything in the folder.
    static void Clear();
};
