/*
 * Encodes pictures and samples as files below a fixed root folder. Each writer passes through
 * Prepare before it touches its file, and the atomic counter raised there is the only member that
 * changes after construction.
 */
#include "OutputFolder.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <stb_image_write.h>
#include <stdexcept>

namespace assetgen {
namespace {

// Lowest byte first whatever the host's byte order, as WAV requires: 44100 becomes 44 AC 00 00 in
// hex.
void PutU32(std::vector<char>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    }
}

void PutU16(std::vector<char>& out, std::uint16_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}

// Copies exactly four characters without the terminator, so `tag` must have at least that many.
void PutTag(std::vector<char>& out, const char* tag) {
    out.insert(out.end(), tag, tag + 4);
}

} // namespace

OutputFolder::OutputFolder(std::filesystem::path root) : _root(std::move(root)) {}

std::filesystem::path OutputFolder::Prepare(const std::string& relative) {
    const std::filesystem::path file = _root / relative;
    std::filesystem::create_directories(file.parent_path());
    // Counted before the caller writes anything.
    ++_files;
    return file;
}

void OutputFolder::WriteRgba(const std::string& relative, int width, int height,
                             const std::vector<std::uint8_t>& rgba) {
    const std::filesystem::path file = Prepare(relative);
    // Rows are tightly packed, hence a stride of four bytes per pixel; stb reports failure as 0.
    if (stbi_write_png(file.c_str(), width, height, 4, rgba.data(), width * 4) == 0) {
        throw std::runtime_error("cannot write " + file.string());
    }
}

void OutputFolder::WritePng(const std::string& relative, const Picture& picture, int supersample) {
    const Picture out = supersample > 1 ? picture.Downsampled(supersample) : picture;
    WriteRgba(relative, out.width(), out.height(), out.Rgba8());
}

void OutputFolder::WriteMaskPng(const std::string& relative, const Picture& picture, int supersample) {
    // Shrinking comes before the threshold, so the averaged alpha of each block decides whether
    // its pixel is white.
    const Picture out = supersample > 1 ? picture.Downsampled(supersample) : picture;
    WriteRgba(relative, out.width(), out.height(), out.Mask8());
}

void OutputFolder::WriteWav(const std::string& relative, const std::vector<float>& samples) {
    constexpr std::uint32_t kRate = 44100;
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::vector<char> bytes;
    bytes.reserve(44 + dataBytes);
    PutTag(bytes, "RIFF");
    // The RIFF size leaves out its own tag and size field, 8 of the 44 header bytes.
    PutU32(bytes, 36 + dataBytes);
    PutTag(bytes, "WAVE");
    PutTag(bytes, "fmt ");
    PutU32(bytes, 16);
    PutU16(bytes, 1); // PCM
    PutU16(bytes, 1); // mono
    PutU32(bytes, kRate);
    // Bytes per second, then bytes per sample, then bits per sample; all three must agree with the
    // 16-bit mono data below.
    PutU32(bytes, kRate * 2);
    PutU16(bytes, 2);
    PutU16(bytes, 16);
    PutTag(bytes, "data");
    PutU32(bytes, dataBytes);
    for (float s : samples) {
        // Clamping first keeps the value inside 16 bits. Scaling is symmetric: -1 gives -32767,
        // and 0.5 gives 16384 after rounding.
        const long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
        PutU16(bytes, static_cast<std::uint16_t>(static_cast<std::int16_t>(v)));
    }
    const std::filesystem::path file = Prepare(relative);
    std::ofstream out(file, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A failed open also leaves the stream in a failed state, so one check covers both.
    if (!out) {
        throw std::runtime_error("cannot write " + file.string());
    }
}

void OutputFolder::CopyFile(const std::string& relative, const std::filesystem::path& source) {
    // Checked before Prepare, so a missing source neither creates folders nor raises the count.
    if (!std::filesystem::is_regular_file(source)) {
        throw std::runtime_error("missing " + source.string() + " (Debian package fonts-dejavu-core)");
    }
    const std::filesystem::path file = Prepare(relative);
    // Without the overwrite option a second run into the same folder would fail here.
    std::filesystem::copy_file(source, file, std::filesystem::copy_options::overwrite_existing);
}

} // namespace assetgen
