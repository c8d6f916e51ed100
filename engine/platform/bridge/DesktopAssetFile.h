#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/bridge/BridgeObject.h"

namespace engine::bridge {

// An opened asset ("android.content.res.AssetFileDescriptor"): the file's bytes, read whole when it
// was opened, which the sound pool loads from.
class DesktopAssetFile final : public BridgeObject {
public:
    static constexpr std::string_view CLASS = "android.content.res.AssetFileDescriptor";
    // Larger files are refused: a sound effect is a few hundred kilobytes.
    static constexpr std::uintmax_t MAX_BYTES = 32u << 20;

    DesktopAssetFile(std::string name, std::vector<std::uint8_t> bytes)
        : _name(std::move(name)), _bytes(std::move(bytes)) {}

    // A file's bytes; throws BridgeError naming `file` when it cannot be read or is over MAX_BYTES.
    static std::vector<std::uint8_t> ReadFile(const std::filesystem::path& file);

    std::string_view className() const override { return CLASS; }
    // getLength → int, close → none.
    Value Call(RegistryBridge& bridge, std::string_view method, const Args& args) override;

    const std::string& name() const { return _name; }
    const std::vector<std::uint8_t>& bytes() const { return _bytes; }

private:
    std::string _name;
    std::vector<std::uint8_t> _bytes;
};

} // namespace engine::bridge
