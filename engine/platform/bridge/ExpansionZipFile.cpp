/*
 * Looks up named entries across a list of zip archives that stay open for the object's lifetime,
 * and hands an entry's bytes to the bridge as an asset object. The constructor opens the archives
 * in the order given, Read searches them from the last back to the first, and Call wraps what Read
 * returns in a DesktopAssetFile with a new handle. An entry found but too large or unreadable
 * throws, without falling back to an earlier archive's copy.
 */
#include "engine/platform/bridge/ExpansionZipFile.h"

#include <zip.h>

#include "engine/platform/bridge/BridgeError.h"
#include "engine/platform/bridge/DesktopAssetFile.h"
#include "engine/platform/bridge/RegistryBridge.h"

namespace engine::bridge {

ExpansionZipFile::ExpansionZipFile(const std::vector<std::filesystem::path>& archives) {
    for (const std::filesystem::path& file : archives) {
        int code = 0;
        zip_t* archive = zip_open(file.c_str(), ZIP_RDONLY, &code);
        if (!archive) {
            zip_error_t error;
            zip_error_init_with_code(&error, code);
            // Copied, because zip_error_fini frees the text that zip_error_strerror returns.
            const std::string why = zip_error_strerror(&error);
            zip_error_fini(&error);
            // A constructor that throws gets no destructor call, so the archives opened so far are
            // discarded here.
            for (zip_t* opened : _archives) {
                zip_discard(opened);
            }
            throw BridgeError("cannot open the expansion file " + file.string() + ": " + why);
        }
        _archives.push_back(archive);
    }
}

ExpansionZipFile::~ExpansionZipFile() {
    for (zip_t* archive : _archives) {
        zip_discard(archive); // read only: nothing to write back
    }
}

std::optional<std::vector<std::uint8_t>> ExpansionZipFile::Read(std::string_view entry) const {
    const std::string name(entry);
    for (auto it = _archives.rbegin(); it != _archives.rend(); ++it) {
        zip_t* archive = *it;
        const zip_int64_t index = zip_name_locate(archive, name.c_str(), 0);
        if (index < 0) {
            continue;
        }
        zip_stat_t stat;
        zip_stat_init(&stat);
        // libzip marks in `valid` which fields it filled in, so the size counts only when its bit
        // is set.
        if (zip_stat_index(archive, static_cast<zip_uint64_t>(index), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE)) {
            throw BridgeError("cannot read " + name + " in the expansion file: " + zip_strerror(archive));
        }
        // Checked before the buffer is allocated, so a huge declared size costs no memory.
        if (stat.size > DesktopAssetFile::MAX_BYTES) {
            throw BridgeError(name + " in the expansion file is " + std::to_string(stat.size) +
                              " bytes, over the limit of " + std::to_string(DesktopAssetFile::MAX_BYTES));
        }
        zip_file_t* file = zip_fopen_index(archive, static_cast<zip_uint64_t>(index), 0);
        if (!file) {
            throw BridgeError("cannot open " + name + " in the expansion file: " + zip_strerror(archive));
        }
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(stat.size));
        const zip_int64_t read = zip_fread(file, bytes.data(), bytes.size());
        // The checksum is checked at the end of the entry, so read one byte past it.
        std::uint8_t extra = 0;
        // A 100-byte entry must give 100 and then 0. A first read of 60 skips the second and sets
        // -1, which fails below.
        const zip_int64_t more = read == static_cast<zip_int64_t>(bytes.size()) ? zip_fread(file, &extra, 1) : -1;
        // Taken before zip_fclose, which frees the file that owns the error text.
        const std::string why = read < 0 || more < 0 ? zip_file_strerror(file) : "";
        zip_fclose(file);
        if (read != static_cast<zip_int64_t>(bytes.size()) || more != 0) {
            throw BridgeError("cannot read " + name + " in the expansion file" + (why.empty() ? "" : ": " + why));
        }
        return bytes;
    }
    return std::nullopt;
}

Value ExpansionZipFile::Call(RegistryBridge& bridge, std::string_view method, const Args& args) {
    if (method == "getAssetFileDescriptor") {
        ExpectCount(args, 1, method);
        const std::string entry = StringArg(args, 0, method);
        std::optional<std::vector<std::uint8_t>> bytes = Read(entry);
        if (!bytes) {
            return std::monostate{};
        }
        return bridge.Adopt(std::make_shared<DesktopAssetFile>(entry, std::move(*bytes)));
    }
    NoSuchMethod(method);
}

} // namespace engine::bridge
