/*
 * Turns a sound file's path into a shared clip with a name and a length in seconds. Load looks the
 * path up in a process-wide cache under a lock and builds the clip on the first request. WavLength
 * finds the length by walking the chunk headers, without reading samples; when it finds none, the
 * clip keeps one second.
 */
#include "engine/audio/AudioClip.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <unordered_map>

namespace engine {
namespace {

// Going through unsigned char keeps bytes above 127 from sign-extending into the higher ones.
std::uint32_t ReadU32(const char* p) {
    const auto* b = reinterpret_cast<const unsigned char*>(p);
    return static_cast<std::uint32_t>(b[0]) | (static_cast<std::uint32_t>(b[1]) << 8) |
           (static_cast<std::uint32_t>(b[2]) << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
}

// Seconds of sound in a RIFF/WAVE file: the data chunk's size over the format's byte rate.
std::optional<float> WavLength(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::array<char, 12> riff{};
    if (!in.read(riff.data(), riff.size()) || std::string_view(riff.data(), 4) != "RIFF" ||
        std::string_view(riff.data() + 8, 4) != "WAVE") {
        return std::nullopt;
    }
    // Zero means no format chunk yet, so a data chunk that comes first yields no length.
    std::uint32_t byteRate = 0;
    std::array<char, 8> header{};
    while (in.read(header.data(), header.size())) {
        const std::string_view id(header.data(), 4);
        const std::uint32_t size = ReadU32(header.data() + 4);
        if (id == "fmt " && size >= 12) {
            std::array<char, 12> fmt{};
            in.read(fmt.data(), fmt.size());
            byteRate = ReadU32(fmt.data() + 8);
            // Twelve bytes are already read: a 16-byte format chunk leaves 4 to skip, and an odd
            // size adds its pad byte.
            in.seekg(static_cast<std::streamoff>(size - 12 + (size & 1)), std::ios::cur);
        } else if (id == "data") {
            if (byteRate == 0) {
                return std::nullopt;
            }
            // 352800 bytes at 176400 per second give 2 s.
            return static_cast<float>(static_cast<double>(size) / byteRate);
        } else {
            in.seekg(static_cast<std::streamoff>(size + (size & 1)), std::ios::cur); // chunks are word-aligned
        }
    }
    return std::nullopt;
}

} // namespace

std::shared_ptr<const AudioClip> AudioClip::Load(std::string_view path) {
    static std::mutex mutex;
    static std::unordered_map<std::string, std::shared_ptr<const AudioClip>> cache;
    const std::lock_guard lock(mutex);
    // Keys compare as text, so two spellings of one file make two clips.
    auto& slot = cache[std::string(path)];
    if (!slot) {
        const std::filesystem::path file(path);
        auto clip = std::make_shared<AudioClip>();
        clip->name = file.stem().string();
        clip->path = std::string(path);
        std::error_code error;
        if (std::filesystem::is_regular_file(file, error)) {
            clip->length = WavLength(file).value_or(1.0f);
        }
        slot = std::move(clip);
    }
    return slot;
}

} // namespace engine
