/*
 * Turns the loosely typed results of the virtual bridge calls into plain C++ types, and holds the
 * pointer to the installed bridge. Each typed form passes the matching ResultType to the virtual
 * call and then checks the returned Value itself, so a bridge that answers with another type ends
 * in a BridgeError.
 */
#include "engine/platform/bridge/PlatformBridge.h"

#include "engine/platform/bridge/BridgeError.h"

namespace engine::bridge {
namespace {

// Not owned and not locked: whoever installs a bridge must clear this before destroying it, as
// RegistryBridge does in its destructor.
PlatformBridge* current = nullptr;

// Matches the exact alternative and converts nothing: a bool does not pass for an int.
template <typename T> T Expect(Value value, std::string_view method) {
    if (auto* v = std::get_if<T>(&value)) {
        return std::move(*v);
    }
    throw BridgeError(std::string(method) + " gave " + std::string(KindOf(value)) + ", not the expected result");
}

// Null can arrive as an empty value or as a null handle; both come out as the null handle.
Handle ExpectObject(Value value, std::string_view method) {
    if (std::holds_alternative<std::monostate>(value)) {
        return Handle{};
    }
    return Expect<Handle>(std::move(value), method);
}

} // namespace

std::string_view KindOf(const Value& value) {
    // Indexed by value.index(), so the order must follow the alternatives of Value.
    static constexpr std::string_view names[] = {"null", "object", "int", "bool", "float", "string"};
    // A null handle is still the object alternative by index, so it is caught first and named
    // "null".
    if (const Handle* h = std::get_if<Handle>(&value); h && !*h) {
        return names[0];
    }
    return names[value.index()];
}

std::string_view NameOf(ResultType type) {
    switch (type) {
    case ResultType::Object:
        return "object";
    case ResultType::Int:
        return "int";
    case ResultType::Bool:
        return "bool";
    case ResultType::String:
        return "string";
    case ResultType::None:
        break;
    }
    return "none";
}

Handle PlatformBridge::CallObject(Handle object, std::string_view method, const Args& args) {
    return ExpectObject(Call(object, method, ResultType::Object, args), method);
}
int PlatformBridge::CallInt(Handle object, std::string_view method, const Args& args) {
    return Expect<int>(Call(object, method, ResultType::Int, args), method);
}
bool PlatformBridge::CallBool(Handle object, std::string_view method, const Args& args) {
    return Expect<bool>(Call(object, method, ResultType::Bool, args), method);
}
std::string PlatformBridge::CallString(Handle object, std::string_view method, const Args& args) {
    return Expect<std::string>(Call(object, method, ResultType::String, args), method);
}
void PlatformBridge::CallVoid(Handle object, std::string_view method, const Args& args) {
    // ResultType::None tells the bridge that the result is unwanted; RegistryBridge then releases
    // a returned handle, which nobody here could do.
    Call(object, method, ResultType::None, args);
}
Handle PlatformBridge::CallStaticObject(std::string_view className, std::string_view method, const Args& args) {
    return ExpectObject(CallStatic(className, method, ResultType::Object, args), method);
}
int PlatformBridge::GetIntField(Handle object, std::string_view field) {
    return Expect<int>(GetField(object, field, ResultType::Int), field);
}
Handle PlatformBridge::GetStaticObjectField(std::string_view className, std::string_view field) {
    return ExpectObject(GetStaticField(className, field, ResultType::Object), field);
}

PlatformBridge* PlatformBridge::Current() {
    return current;
}

PlatformBridge& PlatformBridge::Require() {
    if (!current) {
        throw BridgeError("no platform bridge");
    }
    return *current;
}

void PlatformBridge::SetCurrent(PlatformBridge* bridge) {
    current = bridge;
}

} // namespace engine::bridge
