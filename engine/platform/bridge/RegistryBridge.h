#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/platform/bridge/BridgeError.h"
#include "engine/platform/bridge/BridgeObject.h"
#include "engine/platform/bridge/PlatformBridge.h"

namespace engine::bridge {

// A bridge whose far side is C++: classes registered by name, objects held in a handle table.
//
//   RegistryBridge bridge;
//   bridge.Register("demo.Counter", {.construct = [](RegistryBridge&, const Args&) { return ...; }});
//   PlatformBridge::SetCurrent(&bridge);
//
// Several handles may name one object (a method that returns its own object gives a new handle);
// the object lives while any handle or any other object holds it.
class RegistryBridge : public PlatformBridge {
public:
    using Construct = std::function<std::shared_ptr<BridgeObject>(RegistryBridge&, const Args&)>;
    using StaticMethod = std::function<Value(RegistryBridge&, const Args&)>;
    using StaticField = std::function<Value(RegistryBridge&)>;

    struct Class {
        Construct construct; // empty: the class cannot be created from outside
        std::map<std::string, StaticMethod, std::less<>> staticMethods;
        std::map<std::string, StaticField, std::less<>> staticFields;
    };

    RegistryBridge() = default;
    ~RegistryBridge() override;
    RegistryBridge(const RegistryBridge&) = delete;
    RegistryBridge& operator=(const RegistryBridge&) = delete;

    // Adds or replaces a class.
    void Register(std::string className, Class cls);
    bool HasClass(std::string_view className) const;

    // A new handle for `object`; the null handle for a null object.
    Handle Adopt(std::shared_ptr<BridgeObject> object);
    // The object behind a handle; null for the null handle or a released one.
    std::shared_ptr<BridgeObject> Resolve(Handle handle) const;
    // The object behind a handle as a T; throws BridgeError when it is null, released or of another
    // class (`what` names the use in the message).
    template <typename T> std::shared_ptr<T> ResolveAs(Handle handle, std::string_view what) const {
        std::shared_ptr<BridgeObject> object = Resolve(handle);
        auto typed = std::dynamic_pointer_cast<T>(object);
        if (!typed) {
            throw BridgeError(std::string(what) + (object ? ": an object of another class" : ": null object"));
        }
        return typed;
    }

    // Handles not yet released.
    int liveHandles() const { return static_cast<int>(_objects.size()); }

    Handle NewObject(std::string_view className, const Args& args = {}) override;
    Value Call(Handle object, std::string_view method, ResultType result, const Args& args = {}) override;
    Value CallStatic(std::string_view className, std::string_view method, ResultType result,
                     const Args& args = {}) override;
    Value GetField(Handle object, std::string_view field, ResultType type) override;
    Value GetStaticField(std::string_view className, std::string_view field, ResultType type) override;
    void Release(Handle object) override;

private:
    const Class& ClassNamed(std::string_view className) const;
    // Checks a result against the expected type; a discarded object result gives its handle back.
    Value Deliver(Value value, ResultType type, std::string_view what);

    std::map<std::string, Class, std::less<>> _classes;
    std::unordered_map<std::uint32_t, std::shared_ptr<BridgeObject>> _objects;
    std::uint32_t _nextHandle = 1;
};

} // namespace engine::bridge
