/*
 * Reads an asset file whole into memory and answers the descriptor's calls from that copy, so
 * nothing stays open on disk.
 */
#include "engine/platform/bridge/DesktopAssetFile.h"

#include <fstream>

#include "engine/platform/bridge/BridgeError.h"

namespace engine::bridge {

std::vector<std::uint8_t> DesktopAssetFile::ReadFile(const std::filesystem::path& file) {
    std::error_code ec;
    // With the error code overload a failed lookup gives false instead of a filesystem exception,
    // so callers see only BridgeError.
    if (!std::filesystem::is_regular_file(file, ec)) {
        throw BridgeError("no file " + file.string());
    }
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec) {
        throw BridgeError("cannot read " + file.string() + ": " + ec.message());
    }
    // Checked before the buffer is allocated. The limit also keeps the length within the int that
    // getLength returns.
    if (size > MAX_BYTES) {
        throw BridgeError(file.string() + " is " + std::to_string(size) + " bytes, over the limit of " +
                          std::to_string(MAX_BYTES));
    }
    std::ifstream in(file, std::ios::binary);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    // A file that shrank since its size was taken fails here, because a short read sets the
    // stream's fail state.
    if (!in || !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size))) {
        throw BridgeError("cannot read " + file.string());
    }
    return bytes;
}

Value DesktopAssetFile::Call(RegistryBridge& /*bridge*/, std::string_view method, const Args& args) {
    if (method == "getLength") {
        ExpectCount(args, 0, method);
        return static_cast<int>(_bytes.size());
    }
    // The bytes stay in place, so a closed descriptor still gives its length.
    if (method == "close") {
        ExpectCount(args, 0, method);
        return std::monostate{};
    }
    NoSuchMethod(method);
}

} // namespace engine::bridge
