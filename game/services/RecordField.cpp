/*
 * Reads JSON and moves single values into typed fields, checking type and limits on the way. Text
 * goes through a depth check and then the parser; the Take functions each convert one value, while
 * RecordObject and ListArray also accept a record or list that was sent as JSON text inside a
 * string. These helpers return an error text, and an empty one means success. The Take functions
 * write their output only on success, so a refused value leaves the field as it was. The number
 * formatters serve both the error messages and callers that need short, exact text.
 */
#include "game/services/RecordField.h"

#include <charconv>
#include <cstdlib>

#include "game/services/HtmlColour.h"

namespace {

using json = nlohmann::json;

// Counts brackets outside strings; the parser itself would take any depth, but dumping and
// comparing values recurse.
bool WithinDepth(std::string_view text, int maxDepth) {
    // With a limit of 2, "[[1]]" reaches depth 2 and passes, while a third opening bracket fails
    // at once. Mismatched or surplus closing brackets are not reported here; the parser refuses
    // them.
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > maxDepth) {
                return false;
            }
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

template <typename J> LoadResult<J> ParseAs(std::string_view text) {
    // The depth check has to come before parsing, so that a deeply nested value is never built.
    if (!WithinDepth(text, RecordJson::MAX_DEPTH)) {
        return LoadResult<J>::Fail("JSON nested deeper than " + std::to_string(RecordJson::MAX_DEPTH) + " levels");
    }
    try {
        // The last argument turns parser exceptions off, so bad syntax comes back as a discarded
        // value. The catch below is for other failures, such as running out of memory.
        J value = J::parse(text.begin(), text.end(), nullptr, false);
        if (value.is_discarded()) {
            return LoadResult<J>::Fail("not valid JSON");
        }
        return LoadResult<J>::Ok(std::move(value));
    } catch (const std::exception& e) {
        return LoadResult<J>::Fail(std::string("not valid JSON: ") + e.what());
    }
}

// Writes the interval in the usual notation: an excluded minimum of 0 with a maximum of 10 reads
// "(0, 10]". The maximum is always included, as in InRange.
std::string RangeText(const FieldLimits& l) {
    return std::string(l.minOpen ? "(" : "[") + RecordJson::NumberText(l.min) + ", " + RecordJson::NumberText(l.max) +
           "]";
}

// NaN fails these comparisons and so counts as out of range.
bool InRange(double v, const FieldLimits& l) {
    return (l.minOpen ? v > l.min : v >= l.min) && v <= l.max;
}

std::string Kind(const json& value) {
    return std::string(value.type_name());
}

} // namespace

std::string_view RecordFieldTypeName(RecordFieldType type) {
    switch (type) {
    case RecordFieldType::Text:
        return "text";
    case RecordFieldType::Float:
        return "float";
    case RecordFieldType::Int32:
        return "int32";
    case RecordFieldType::Bool:
        return "bool";
    case RecordFieldType::Colour:
        return "colour";
    case RecordFieldType::Record:
        return "record";
    case RecordFieldType::List:
        return "list";
    }
    return "unknown";
}

LoadResult<nlohmann::json> RecordJson::Parse(std::string_view text) {
    return ParseAs<nlohmann::json>(text);
}

LoadResult<nlohmann::ordered_json> RecordJson::ParseOrdered(std::string_view text) {
    return ParseAs<nlohmann::ordered_json>(text);
}

std::string RecordJson::Dump(const nlohmann::ordered_json& value) {
    // Compact output with UTF-8 kept as it is. The replace handler puts the replacement character
    // in place of invalid bytes, where the library's default would throw.
    return value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::string RecordJson::FloatText(float value) {
    char buffer[64];
    // Without a precision, to_chars writes the shortest text that reads back as the same float,
    // with a dot whatever the locale. It adds no terminator, hence the end pointer in the result.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// Goes through the float's shortest text instead of widening it directly: 0.1f widened is about
// 0.10000000149, but its text "0.1" reads back as the double 0.1.
double RecordJson::ShortestDouble(float value) {
    if (!std::isfinite(value)) {
        return static_cast<double>(value);
    }
    const std::string text = FloatText(value);
    double d = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), d);
    return d;
}

std::string RecordJson::NumberText(double value) {
    // The largest finite double also prints as "inf", so a limit set to that extreme reads as no
    // limit in an error message.
    if (value >= std::numeric_limits<double>::max()) {
        return "inf";
    }
    if (value <= -std::numeric_limits<double>::max()) {
        return "-inf";
    }
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string ColourJsonText(const glm::vec4& colour) {
    return HtmlColour::ToText(colour);
}

namespace record_field {

std::string TakeText(std::string& out, const json& value, const FieldLimits& limits) {
    if (!value.is_string()) {
        return "expected a text, got " + Kind(value);
    }
    const auto& text = value.get_ref<const std::string&>();
    // The length is counted in bytes, so a character outside ASCII uses up more than one.
    if (text.size() > limits.maxLength) {
        return "text longer than " + std::to_string(limits.maxLength) + " bytes";
    }
    if (limits.webAddress && !text.empty() && !text.starts_with("https://") && !text.starts_with("http://")) {
        return "not an http(s) address";
    }
    out = text;
    return {};
}

std::string TakeFloat(float& out, const json& value, const FieldLimits& limits) {
    if (!value.is_number()) {
        return "expected a number, got " + Kind(value);
    }
    const double d = value.get<double>();
    // Checked before the cast, because converting a double beyond the float range is undefined
    // behaviour.
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) {
        return "number out of the float range";
    }
    const float f = static_cast<float>(d);
    // The narrowed value is tested, since that is what gets stored: 1e-60 becomes 0 as a float and
    // fails an excluded minimum of 0.
    if (!InRange(f, limits)) {
        return RecordJson::FloatText(f) + " is out of range " + RangeText(limits);
    }
    out = f;
    return {};
}

// Services send 3.0 for 3 now and then, so a whole float is taken too.
std::string TakeInt32(std::int32_t& out, const json& value, const FieldLimits& limits) {
    double d = 0.0;
    // Unsigned is asked first because is_number_integer is true for unsigned values too, and
    // reading a very large one as int64 would turn it negative.
    if (value.is_number_unsigned()) {
        d = static_cast<double>(value.get<std::uint64_t>());
    } else if (value.is_number_integer()) {
        d = static_cast<double>(value.get<std::int64_t>());
    } else if (value.is_number_float()) {
        d = value.get<double>();
    } else {
        return "expected a whole number, got " + Kind(value);
    }
    // 3.0 equals its truncation and passes; 3.5 truncates to 3 and is refused.
    if (!std::isfinite(d) || std::trunc(d) != d) {
        return "expected a whole number";
    }
    // A double holds both int32 limits exactly, so this comparison is precise and the cast below
    // cannot overflow.
    if (d < std::numeric_limits<std::int32_t>::min() || d > std::numeric_limits<std::int32_t>::max()) {
        return "number out of the int32 range";
    }
    if (!InRange(d, limits)) {
        return RecordJson::NumberText(d) + " is out of range " + RangeText(limits);
    }
    out = static_cast<std::int32_t>(d);
    return {};
}

std::string TakeBool(bool& out, const json& value) {
    if (value.is_boolean()) {
        out = value.get<bool>();
        return {};
    }
    if (value.is_string()) {
        // Text is accepted in any letter case, so "True" sets true; surrounding blanks are not
        // trimmed and make it fail.
        std::string lower = value.get<std::string>();
        for (char& c : lower) {
            c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        }
        if (lower == "true" || lower == "false") {
            out = lower == "true";
            return {};
        }
        return "expected true or false";
    }
    if (value.is_number_integer() || value.is_number_unsigned()) {
        const std::int64_t n = value.is_number_unsigned() ? 2 : value.get<std::int64_t>();
        if (n == 0 || n == 1) {
            out = n == 1;
            return {};
        }
        return "expected true or false";
    }
    return "expected a boolean, got " + Kind(value);
}

std::string TakeColour(glm::vec4& out, const json& value) {
    if (!value.is_string()) {
        return "expected a colour text, got " + Kind(value);
    }
    const auto colour = HtmlColour::Parse(value.get_ref<const std::string&>());
    if (!colour) {
        return "not a colour";
    }
    out = *colour;
    return {};
}

std::string RecordObject(const json& value, json& object) {
    if (value.is_object()) {
        object = value;
        return {};
    }
    if (!value.is_string()) {
        return "expected a record, got " + Kind(value);
    }
    // Brackets inside a string were not counted when the outer text was parsed, so the inner text
    // gets its own depth check here, starting from zero.
    auto parsed = RecordJson::Parse(value.get_ref<const std::string&>());
    if (!parsed) {
        return parsed.error();
    }
    if (!parsed.value().is_object()) {
        return "expected a record, got " + Kind(parsed.value());
    }
    object = std::move(parsed.value());
    return {};
}

// The array is filled before its type and size are checked, so after an error it may hold
// something that is not a list or is too long. Use it only when no error text is returned.
std::string ListArray(const json& value, json& array, const FieldLimits& limits) {
    if (value.is_string()) {
        auto parsed = RecordJson::Parse(value.get_ref<const std::string&>());
        if (!parsed) {
            return parsed.error();
        }
        array = std::move(parsed.value());
    } else {
        array = value;
    }
    if (!array.is_array()) {
        return "expected a list, got " + Kind(array);
    }
    if (array.size() > limits.maxItems) {
        return "more than " + std::to_string(limits.maxItems) + " items";
    }
    return {};
}

} // namespace record_field
