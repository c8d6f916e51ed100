#pragma once

#include <cmath>
#include <cstdint>
#include <glm/vec4.hpp>
#include <limits>
#include <nlohmann/json.hpp>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/state/LoadResult.h"

// The field tables behind the remotely tuned records. A record type lists its public fields once,
// in declaration order (`static std::span<const RecordField<T>> Fields()` or an array of them), and
// the loader, the cloud reader, the parsers and the exports walk that table: adding a field adds a
// remote key with no other change.
//
// Remote values are untrusted: each field carries limits, and a value of the wrong kind or out of
// range is refused with a reason while the record keeps its old value.

enum class RecordFieldType { Text, Float, Int32, Bool, Colour, Record, List };

// "text", "float", "int32", "bool", "colour", "record" or "list".
std::string_view RecordFieldTypeName(RecordFieldType type);

// What a value must satisfy to be taken.
struct FieldLimits {
    // Numbers: min <= value <= max, or min < value when minOpen.
    double min = -std::numeric_limits<double>::max();
    double max = std::numeric_limits<double>::max();
    bool minOpen = false;
    // Texts, in bytes.
    std::size_t maxLength = 4096;
    // Texts: empty, or an http(s) address.
    bool webAddress = false;
    // Lists.
    std::size_t maxItems = 256;
};

template <typename T> struct RecordField {
    using Reader = nlohmann::json (*)(const T&);
    // The value as the exports write it: floats as their shortest decimal, records in field order.
    using Exporter = nlohmann::ordered_json (*)(const T&);
    // Empty when the value was taken; otherwise why not, and the record is unchanged.
    using Writer = std::string (*)(T&, const nlohmann::json&, const FieldLimits&);

    std::string_view name;
    RecordFieldType type;
    FieldLimits limits;
    Reader reader;
    Exporter exporter;
    Writer writer;

    // The value as JSON: texts as strings, numbers, booleans, colours as "#RRGGBBAA", records as
    // objects, lists as arrays of objects.
    nlohmann::json get(const T& record) const { return reader(record); }
    // False, with the record as it was and the reason in `reason`, when the value does not fit.
    // Besides the forms get() gives: a boolean also as "true"/"false" or 0/1, a whole float for an
    // int32, a record or list also as JSON text inside a string.
    bool set(T& record, const nlohmann::json& value, std::string* reason = nullptr) const {
        std::string why = writer(record, value, limits);
        const bool taken = why.empty();
        if (reason) {
            *reason = std::move(why);
        }
        return taken;
    }
};

// A record type with a field table.
template <typename T>
concept RemoteRecord = requires {
    std::span<const RecordField<T>>(T::Fields());
};

// The fields that one read took and refused, by name.
struct RecordReadReport {
    std::vector<std::string_view> taken;
    std::vector<std::pair<std::string_view, std::string>> refused; // name, reason
};

// Reading and writing records as JSON.
class RecordJson {
public:
    RecordJson() = delete;

    // Deeper nesting is refused before parsing: writing such a value back out would recurse as deep.
    static constexpr int MAX_DEPTH = 32;

    // JSON text of any kind; a message for text that is not JSON. Never throws.
    static LoadResult<nlohmann::json> Parse(std::string_view text);
    // The same, keeping the objects' member order.
    static LoadResult<nlohmann::ordered_json> ParseOrdered(std::string_view text);

    // Every field whose name is a key of `object` is set from its value, in declaration order;
    // the others keep their values. Nothing when `object` is not an object.
    template <RemoteRecord T> static RecordReadReport Read(const nlohmann::json& object, T& record) {
        RecordReadReport report;
        if (!object.is_object()) {
            return report;
        }
        for (const RecordField<T>& field : std::span<const RecordField<T>>(T::Fields())) {
            const auto found = object.find(field.name);
            if (found == object.end()) {
                continue;
            }
            std::string reason;
            if (field.set(record, *found, &reason)) {
                report.taken.push_back(field.name);
            } else {
                report.refused.emplace_back(field.name, std::move(reason));
            }
        }
        return report;
    }

    // One object, the fields in declaration order; floats carry the shortest decimal that reads
    // back as the same float (0.7, not 0.699999988).
    template <RemoteRecord T> static nlohmann::ordered_json ToJson(const T& record) {
        nlohmann::ordered_json out = nlohmann::ordered_json::object();
        for (const RecordField<T>& field : std::span<const RecordField<T>>(T::Fields())) {
            out[std::string(field.name)] = field.exporter(record);
        }
        return out;
    }

    // ToJson as one line of compact JSON (no blanks, no line breaks).
    template <RemoteRecord T> static std::string ToText(const T& record) { return Dump(ToJson(record)); }

    static std::string Dump(const nlohmann::ordered_json& value);
    // The shortest decimal text of a float that reads back as the same float, and that decimal as a double.
    static std::string FloatText(float value);
    static double ShortestDouble(float value);
    // A number as a short text for messages: 600, 0.5.
    static std::string NumberText(double value);
};

// The conversions behind the field builders; each answers "" when it took the value, else why not.
namespace record_field {

std::string TakeText(std::string& out, const nlohmann::json& value, const FieldLimits& limits);
std::string TakeFloat(float& out, const nlohmann::json& value, const FieldLimits& limits);
std::string TakeInt32(std::int32_t& out, const nlohmann::json& value, const FieldLimits& limits);
std::string TakeBool(bool& out, const nlohmann::json& value);
std::string TakeColour(glm::vec4& out, const nlohmann::json& value);
// A record's JSON: an object, or an object's JSON text inside a string. Sets `object` on success.
std::string RecordObject(const nlohmann::json& value, nlohmann::json& object);
// A list's JSON: an array, or an array's JSON text inside a string.
std::string ListArray(const nlohmann::json& value, nlohmann::json& array, const FieldLimits& limits);

template <typename M> struct MemberOf;
template <typename C, typename V> struct MemberOf<V C::*> {
    using Class = C;
    using Value = V;
};
template <auto M> using ClassOf = typename MemberOf<decltype(M)>::Class;
template <auto M> using ValueOf = typename MemberOf<decltype(M)>::Value;

} // namespace record_field

// Field builders: `FloatField<&Record::speed>("speed", {.min = 0, .minOpen = true})`.
template <auto M> RecordField<record_field::ClassOf<M>> TextField(std::string_view name, FieldLimits limits = {}) {
    using C = record_field::ClassOf<M>;
    return {name,
            RecordFieldType::Text,
            limits,
            [](const C& r) { return nlohmann::json(r.*M); },
            [](const C& r) { return nlohmann::ordered_json(r.*M); },
            [](C& r, const nlohmann::json& v, const FieldLimits& l) { return record_field::TakeText(r.*M, v, l); }};
}

template <auto M> RecordField<record_field::ClassOf<M>> FloatField(std::string_view name, FieldLimits limits = {}) {
    using C = record_field::ClassOf<M>;
    return {name,
            RecordFieldType::Float,
            limits,
            [](const C& r) { return nlohmann::json(r.*M); },
            [](const C& r) { return nlohmann::ordered_json(RecordJson::ShortestDouble(r.*M)); },
            [](C& r, const nlohmann::json& v, const FieldLimits& l) { return record_field::TakeFloat(r.*M, v, l); }};
}

template <auto M> RecordField<record_field::ClassOf<M>> Int32Field(std::string_view name, FieldLimits limits = {}) {
    using C = record_field::ClassOf<M>;
    return {name,
            RecordFieldType::Int32,
            limits,
            [](const C& r) { return nlohmann::json(r.*M); },
            [](const C& r) { return nlohmann::ordered_json(r.*M); },
            [](C& r, const nlohmann::json& v, const FieldLimits& l) { return record_field::TakeInt32(r.*M, v, l); }};
}

template <auto M> RecordField<record_field::ClassOf<M>> BoolField(std::string_view name) {
    using C = record_field::ClassOf<M>;
    return {name,
            RecordFieldType::Bool,
            {},
            [](const C& r) { return nlohmann::json(r.*M); },
            [](const C& r) { return nlohmann::ordered_json(r.*M); },
            [](C& r, const nlohmann::json& v, const FieldLimits&) { return record_field::TakeBool(r.*M, v); }};
}

std::string ColourJsonText(const glm::vec4& colour);

template <auto M> RecordField<record_field::ClassOf<M>> ColourField(std::string_view name) {
    using C = record_field::ClassOf<M>;
    return {name,
            RecordFieldType::Colour,
            {},
            [](const C& r) { return nlohmann::json(ColourJsonText(r.*M)); },
            [](const C& r) { return nlohmann::ordered_json(ColourJsonText(r.*M)); },
            [](C& r, const nlohmann::json& v, const FieldLimits&) { return record_field::TakeColour(r.*M, v); }};
}

// A nested record, read like CastToClass: a fresh record with the keys present taken.
template <auto M> RecordField<record_field::ClassOf<M>> NestedField(std::string_view name) {
    using C = record_field::ClassOf<M>;
    using U = record_field::ValueOf<M>;
    static_assert(RemoteRecord<U>, "a nested field's type needs its own field table");
    return {name,
            RecordFieldType::Record,
            {},
            [](const C& r) { return nlohmann::json(RecordJson::ToJson(r.*M)); },
            [](const C& r) { return RecordJson::ToJson(r.*M); },
            [](C& r, const nlohmann::json& v, const FieldLimits&) {
                nlohmann::json object;
                if (std::string why = record_field::RecordObject(v, object); !why.empty()) {
                    return why;
                }
                U fresh{};
                RecordJson::Read(object, fresh);
                r.*M = std::move(fresh);
                return std::string();
            }};
}

template <RemoteRecord U> nlohmann::ordered_json ListJson(const std::vector<U>& items) {
    nlohmann::ordered_json array = nlohmann::ordered_json::array();
    for (const U& item : items) {
        array.push_back(RecordJson::ToJson(item));
    }
    return array;
}

// A list of records; one item that is not a record refuses the whole list.
template <auto M> RecordField<record_field::ClassOf<M>> ListField(std::string_view name, FieldLimits limits = {}) {
    using C = record_field::ClassOf<M>;
    using U = typename record_field::ValueOf<M>::value_type;
    static_assert(RemoteRecord<U>, "a list field's items need their own field table");
    return {name,
            RecordFieldType::List,
            limits,
            [](const C& r) { return nlohmann::json(ListJson<U>(r.*M)); },
            [](const C& r) { return ListJson<U>(r.*M); },
            [](C& r, const nlohmann::json& v, const FieldLimits& l) {
                nlohmann::json array;
                if (std::string why = record_field::ListArray(v, array, l); !why.empty()) {
                    return why;
                }
                std::vector<U> items;
                for (std::size_t i = 0; i < array.size(); ++i) {
                    nlohmann::json object;
                    if (std::string why = record_field::RecordObject(array[i], object); !why.empty()) {
                        return "item " + std::to_string(i) + ": " + why;
                    }
                    U fresh{};
                    RecordJson::Read(object, fresh);
                    items.push_back(std::move(fresh));
                }
                r.*M = std::move(items);
                return std::string();
            }};
}
