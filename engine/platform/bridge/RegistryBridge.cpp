/*
 * Serves bridge calls from C++ objects, using a table of classes by name and a table of objects by
 * handle id. NewObject, CallStatic and GetStaticField start from the class table, Call and
 * GetField from the object table. Results of calls and field reads pass through Deliver, which
 * checks the type and releases handles the caller will not receive. Handles that do reach the
 * caller stay in the table until Release.
 */
#include "engine/platform/bridge/RegistryBridge.h"

namespace engine::bridge {

RegistryBridge::~RegistryBridge() {
    // Another bridge may have been installed since, and that one must stay.
    if (PlatformBridge::Current() == this) {
        PlatformBridge::SetCurrent(nullptr);
    }
}

void RegistryBridge::Register(std::string className, Class cls) {
    // Map nodes stay in place, so a reference from ClassNamed outlives the registration of other
    // classes.
    _classes[std::move(className)] = std::move(cls);
}

bool RegistryBridge::HasClass(std::string_view className) const {
    return _classes.find(className) != _classes.end();
}

Handle RegistryBridge::Adopt(std::shared_ptr<BridgeObject> object) {
    if (!object) {
        return Handle{};
    }
    // Adopting one object twice gives two handles, each needing its own Release. A released id is
    // not handed to the next object, so a stale handle does not reach it.
    const Handle handle{_nextHandle++};
    _objects.emplace(handle.id, std::move(object));
    return handle;
}

std::shared_ptr<BridgeObject> RegistryBridge::Resolve(Handle handle) const {
    auto it = _objects.find(handle.id);
    return it == _objects.end() ? nullptr : it->second;
}

const RegistryBridge::Class& RegistryBridge::ClassNamed(std::string_view className) const {
    auto it = _classes.find(className);
    if (it == _classes.end()) {
        throw BridgeError("class not found: " + std::string(className));
    }
    return it->second;
}

// A method that returns its own object may come back as new handle 7. Asked for as None, 7 is
// released here and the object lives on through the handle it was called by; without this, every
// such call would leave an entry in the table.
Value RegistryBridge::Deliver(Value value, ResultType type, std::string_view what) {
    const Handle* handle = std::get_if<Handle>(&value);
    bool fits = false;
    switch (type) {
    case ResultType::None:
        if (handle) {
            Release(*handle);
        }
        return std::monostate{};
    case ResultType::Object:
        fits = handle || std::holds_alternative<std::monostate>(value);
        break;
    case ResultType::Int:
        fits = std::holds_alternative<int>(value);
        break;
    case ResultType::Bool:
        fits = std::holds_alternative<bool>(value);
        break;
    case ResultType::String:
        fits = std::holds_alternative<std::string>(value);
        break;
    }
    if (!fits) {
        const std::string message =
            std::string(what) + " gives " + std::string(KindOf(value)) + ", asked for " + std::string(NameOf(type));
        // The caller gets an exception instead of the handle, so nobody else could release it.
        if (handle) {
            Release(*handle);
        }
        throw BridgeError(message);
    }
    return value;
}

Handle RegistryBridge::NewObject(std::string_view className, const Args& args) {
    const Class& cls = ClassNamed(className);
    if (!cls.construct) {
        throw BridgeError("no public constructor in " + std::string(className));
    }
    return Adopt(cls.construct(*this, args));
}

Value RegistryBridge::Call(Handle object, std::string_view method, ResultType result, const Args& args) {
    // This shared pointer keeps the object alive through the call, even if the method releases the
    // object's last handle.
    std::shared_ptr<BridgeObject> target = Resolve(object);
    if (!target) {
        throw BridgeError(std::string(method) + " called on a null object");
    }
    return Deliver(target->Call(*this, method, args), result, method);
}

Value RegistryBridge::CallStatic(std::string_view className, std::string_view method, ResultType result,
                                 const Args& args) {
    const Class& cls = ClassNamed(className);
    auto it = cls.staticMethods.find(method);
    if (it == cls.staticMethods.end()) {
        throw BridgeError("no static method " + std::string(method) + " in " + std::string(className));
    }
    return Deliver(it->second(*this, args), result, method);
}

Value RegistryBridge::GetField(Handle object, std::string_view field, ResultType type) {
    std::shared_ptr<BridgeObject> target = Resolve(object);
    if (!target) {
        throw BridgeError("field " + std::string(field) + " read from a null object");
    }
    return Deliver(target->GetField(field), type, field);
}

Value RegistryBridge::GetStaticField(std::string_view className, std::string_view field, ResultType type) {
    const Class& cls = ClassNamed(className);
    auto it = cls.staticFields.find(field);
    if (it == cls.staticFields.end()) {
        throw BridgeError("no static field " + std::string(field) + " in " + std::string(className));
    }
    // A static field is a function run on each read, so one that adopts an object gives a new
    // handle every time.
    return Deliver(it->second(*this), type, field);
}

void RegistryBridge::Release(Handle object) {
    // An unknown id erases nothing. The object itself goes only when no other shared pointer holds
    // it.
    _objects.erase(object.id);
}

} // namespace engine::bridge
