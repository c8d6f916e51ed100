#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "Picture.h"

namespace assetgen {

// The folder the generated files go into; every write makes the parent folders and counts the file.
// A failed write throws std::runtime_error naming the file. Safe to write different files from several
// threads at once.
class OutputFolder {
public:
    explicit OutputFolder(std::filesystem::path root);

    // Downsamples `picture` by `supersample` and writes it as an RGBA PNG.
    void WritePng(const std::string& relative, const Picture& picture, int supersample = 1);
    // The mask of `picture` (white where it is at least half opaque) as a PNG.
    void WriteMaskPng(const std::string& relative, const Picture& picture, int supersample = 1);
    // Mono 16-bit PCM at 44100 Hz with the plain 44-byte header; samples are clamped to [-1, 1].
    void WriteWav(const std::string& relative, const std::vector<float>& samples);
    void CopyFile(const std::string& relative, const std::filesystem::path& source);

    int filesWritten() const { return _files; }

private:
    std::filesystem::path Prepare(const std::string& relative);
    void WriteRgba(const std::string& relative, int width, int height, const std::vector<std::uint8_t>& rgba);

    std::filesystem::path _root;
    std::atomic<int> _files = 0;
};

} // namespace assetgen
