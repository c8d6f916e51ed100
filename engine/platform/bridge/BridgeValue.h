#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine::bridge {

// An object on the far side of the platform bridge. 0 is the null object; every other handle is
// held until it is released.
struct Handle {
    std::uint32_t id = 0;

    explicit operator bool() const { return id != 0; }
    bool operator==(const Handle&) const = default;
};

// What a call is expected to give back; a result of another kind is an error.
enum class ResultType { Object, Int, Bool, String, None };

// A boxed argument or result. Floats and ints stay apart, as the far side's overloads tell them apart.
using Value = std::variant<std::monostate, Handle, int, bool, float, std::string>;
using Args = std::vector<Value>;

// "null", "object", "int", "bool", "float" or "string", for error messages.
std::string_view KindOf(const Value& value);
std::string_view NameOf(ResultType type);

} // namespace engine::bridge
