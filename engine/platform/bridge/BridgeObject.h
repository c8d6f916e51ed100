#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "engine/platform/bridge/BridgeValue.h"

namespace engine::bridge {

class RegistryBridge;

// An object of a class the registry provides. Methods and fields are looked up by name at each call;
// an unknown name or a bad argument throws BridgeError.
class BridgeObject : public std::enable_shared_from_this<BridgeObject> {
public:
    virtual ~BridgeObject() = default;

    virtual std::string_view className() const = 0;
    // `bridge` hands out handles for objects the method returns.
    virtual Value Call(RegistryBridge& bridge, std::string_view method, const Args& args);
    virtual Value GetField(std::string_view field) const;

    // Argument readers for the methods: each throws BridgeError naming the method when the argument
    // is missing or of another kind. A float parameter also takes an int, as boxing widens it.
    static void ExpectCount(const Args& args, std::size_t count, std::string_view method);
    static int IntArg(const Args& args, std::size_t index, std::string_view method);
    static float FloatArg(const Args& args, std::size_t index, std::string_view method);
    static std::string StringArg(const Args& args, std::size_t index, std::string_view method);
    static Handle ObjectArg(const Args& args, std::size_t index, std::string_view method);

protected:
    [[noreturn]] void NoSuchMethod(std::string_view method) const;
    [[noreturn]] void NoSuchField(std::string_view field) const;
};

} // namespace engine::bridge
