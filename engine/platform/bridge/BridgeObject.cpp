/*
 * Gives bridge classes their fallback replies and their argument checks. A reader first fetches
 * the argument by index, then tests which kind the variant holds, and a mismatch ends in a
 * BridgeError that names the method.
 */
#include "engine/platform/bridge/BridgeObject.h"

#include "engine/platform/bridge/BridgeError.h"

namespace engine::bridge {
namespace {

// Indexes count from 0 but messages from 1, so a missing index 0 reads "argument 1 is missing".
// The reference points into `args` and lives no longer than it.
const Value& ArgAt(const Args& args, std::size_t index, std::string_view method) {
    if (index >= args.size()) {
        throw BridgeError(std::string(method) + ": argument " + std::to_string(index + 1) + " is missing");
    }
    return args[index];
}

[[noreturn]] void WrongKind(const Value& value, std::size_t index, std::string_view method, std::string_view wanted) {
    throw BridgeError(std::string(method) + ": argument " + std::to_string(index + 1) + " is " +
                      std::string(KindOf(value)) + ", not " + std::string(wanted));
}

} // namespace

// A class without methods of its own inherits this, so any call on it fails by name.
Value BridgeObject::Call(RegistryBridge& /*bridge*/, std::string_view method, const Args& /*args*/) {
    NoSuchMethod(method);
}

Value BridgeObject::GetField(std::string_view field) const {
    NoSuchField(field);
}

// Demands the exact count: surplus arguments are refused as well as missing ones.
void BridgeObject::ExpectCount(const Args& args, std::size_t count, std::string_view method) {
    if (args.size() != count) {
        throw BridgeError(std::string(method) + " takes " + std::to_string(count) + " arguments, not " +
                          std::to_string(args.size()));
    }
}

int BridgeObject::IntArg(const Args& args, std::size_t index, std::string_view method) {
    const Value& v = ArgAt(args, index, method);
    // A bool is a separate alternative of the variant, so true is not taken as 1.
    if (const int* i = std::get_if<int>(&v)) {
        return *i;
    }
    WrongKind(v, index, method, "an int");
}

float BridgeObject::FloatArg(const Args& args, std::size_t index, std::string_view method) {
    const Value& v = ArgAt(args, index, method);
    if (const float* f = std::get_if<float>(&v)) {
        return *f;
    }
    if (const int* i = std::get_if<int>(&v)) {
        // Large ints may lose precision here, since a float holds whole numbers exactly only up to
        // 2^24.
        return static_cast<float>(*i);
    }
    WrongKind(v, index, method, "a float");
}

std::string BridgeObject::StringArg(const Args& args, std::size_t index, std::string_view method) {
    const Value& v = ArgAt(args, index, method);
    if (const std::string* s = std::get_if<std::string>(&v)) {
        return *s;
    }
    WrongKind(v, index, method, "a string");
}

Handle BridgeObject::ObjectArg(const Args& args, std::size_t index, std::string_view method) {
    const Value& v = ArgAt(args, index, method);
    // Null is a valid object argument and becomes handle 0; callers that need an object must test
    // for it.
    if (std::holds_alternative<std::monostate>(v)) {
        return Handle{};
    }
    if (const Handle* h = std::get_if<Handle>(&v)) {
        return *h;
    }
    WrongKind(v, index, method, "an object");
}

void BridgeObject::NoSuchMethod(std::string_view method) const {
    throw BridgeError("no method " + std::string(method) + " in " + std::string(className()));
}

void BridgeObject::NoSuchField(std::string_view field) const {
    throw BridgeError("no field " + std::string(field) + " in " + std::string(className()));
}

} // namespace engine::bridge
