#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/platform/bridge/BridgeObject.h"

struct zip;

namespace engine::bridge {

// An app's expansion files ("com.android.vending.expansion.zipfile.ZipResourceFile"): zip archives
// read with libzip, a later archive's entry hiding an earlier one's of the same name (the patch file
// over the main file).
//
// Method: getAssetFileDescriptor(entry name) → the entry as an AssetFileDescriptor, or null when no
// archive holds it (as on the platform). Entries are stored or deflated; one over
// DesktopAssetFile::MAX_BYTES, or damaged, throws.
class ExpansionZipFile final : public BridgeObject {
public:
    static constexpr std::string_view CLASS = "com.android.vending.expansion.zipfile.ZipResourceFile";

    // Throws BridgeError naming the file when one does not open as a zip archive.
    explicit ExpansionZipFile(const std::vector<std::filesystem::path>& archives);
    ~ExpansionZipFile() override;
    ExpansionZipFile(const ExpansionZipFile&) = delete;
    ExpansionZipFile& operator=(const ExpansionZipFile&) = delete;

    std::string_view className() const override { return CLASS; }
    Value Call(RegistryBridge& bridge, std::string_view method, const Args& args) override;

    // The entry's bytes, none when no archive has it; throws BridgeError when it cannot be read.
    std::optional<std::vector<std::uint8_t>> Read(std::string_view entry) const;

private:
    std::vector<zip*> _archives; // newest last
};

} // namespace engine::bridge
