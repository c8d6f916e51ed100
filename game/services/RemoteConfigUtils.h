#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "game/services/RecordField.h"
#include "game/state/LoadResult.h"

namespace Quessa::Drovik::SDKs::RemoteCfg {

// Helpers that turn remote texts into arrays and records, the developer views of a record, and the
// settings-store flag read at start-up. Record types are those with a field table (RemoteRecord).
// Nothing here throws on bad input: a parser answers its default or a failure with the reason.
class RemoteConfigUtils {
public:
    RemoteConfigUtils() = delete;

    static constexpr std::string_view KEY_IS_SET_DEFAULT_REMOTE_VALUES = "isSetDefaultRemoteValues";
    // Longest value text ExportToString writes whole, in characters.
    static constexpr std::size_t EXPORT_VALUE_CHARACTERS = 300;

    // True when the settings store holds 1 under "isSetDefaultRemoteValues" (absent reads 0).
    static bool isSetDefaultRemoteValues();
    // Stores 1 or 0 under the key and saves the store.
    static void SetIsSetDefaultRemoteValues(bool value);

    // `value` split at every separator, each piece a 32-bit integer (blanks around it allowed);
    // `def` when anything fails: an empty text, an empty piece, a piece that is not such a number.
    static std::vector<std::int32_t> GetIntArray(std::string_view value, char separator = ',',
                                                 std::vector<std::int32_t> def = {});
    // The same with floats; infinities and NaN count as failures.
    static std::vector<float> GetFloatArray(std::string_view value, char separator = ',', std::vector<float> def = {});
    // The text form of each value of a JSON object, in the object's order (a string's content,
    // otherwise its compact JSON; null gives ""). Empty when `value` is not a JSON object.
    static std::vector<std::string> GetStringArray(std::string_view value);

    // A record made from a JSON object: each field whose key is present and whose value fits is
    // taken, the rest keep their defaults. A nested record may be an object or an object's JSON
    // text inside a string. Fails only when `json` is not a JSON object.
    template <RemoteRecord T> static LoadResult<T> CastToClass(std::string_view json) {
        auto parsed = RecordJson::Parse(json);
        if (!parsed) {
            return LoadResult<T>::Fail(parsed.error());
        }
        if (!parsed.value().is_object()) {
            return LoadResult<T>::Fail(std::string("expected a JSON object, got ") + parsed.value().type_name());
        }
        T record{};
        RecordJson::Read(parsed.value(), record);
        return LoadResult<T>::Ok(std::move(record));
    }

    // A list of records from a JSON array of objects (or of objects' JSON texts). Fails when
    // `json` is not an array or an item is not a record.
    template <RemoteRecord T> static LoadResult<std::vector<T>> ParseToList(std::string_view json) {
        auto parsed = RecordJson::Parse(json);
        if (!parsed) {
            return LoadResult<std::vector<T>>::Fail(parsed.error());
        }
        if (!parsed.value().is_array()) {
            return LoadResult<std::vector<T>>::Fail(std::string("expected a JSON array, got ") +
                                                    parsed.value().type_name());
        }
        std::vector<T> items;
        for (const auto& item : parsed.value()) {
            nlohmann::json object;
            if (std::string why = record_field::RecordObject(item, object); !why.empty()) {
                return LoadResult<std::vector<T>>::Fail("item " + std::to_string(items.size()) + ": " + why);
            }
            T record{};
            RecordJson::Read(object, record);
            items.push_back(std::move(record));
        }
        return LoadResult<std::vector<T>>::Ok(std::move(items));
    }

    // A new T with its defaults.
    template <typename T> static T GetObject() { return T{}; }

    // True for a list type (std::vector of anything).
    template <typename T> static constexpr bool IsGenericList() { return IsVector<std::remove_cvref_t<T>>::value; }

    // The developer view's fields: every kind but lists, in declaration order, except that a field
    // named "enableRemoteSync" comes first.
    template <RemoteRecord T> static std::vector<const RecordField<T>*> GetAllField() {
        std::vector<const RecordField<T>*> fields;
        for (const RecordField<T>& field : std::span<const RecordField<T>>(T::Fields())) {
            if (field.type == RecordFieldType::List) {
                continue;
            }
            if (field.name == "enableRemoteSync") {
                fields.insert(fields.begin(), &field);
            } else {
                fields.push_back(&field);
            }
        }
        return fields;
    }

    // One colour-marked line per text, float, int32 or bool field:
    // name + ": <color='#FF0000'>" + value + "</color>\n"; a value longer than 300 characters is cut
    // to its first 300, followed by "...</color>\n".
    template <RemoteRecord T> static std::string ExportToString(const T& record) {
        std::string text;
        for (const RecordField<T>& field : std::span<const RecordField<T>>(T::Fields())) {
            if (field.type == RecordFieldType::Text || field.type == RecordFieldType::Float ||
                field.type == RecordFieldType::Int32 || field.type == RecordFieldType::Bool) {
                AppendExportLine(text, field.name, ValueText(field.get(record), field.type));
            }
        }
        return text;
    }

    // Writes the record's compact JSON and a line break to folder/fileName, replacing an old file
    // (through a temporary file, so a failed write leaves the old one whole); logs "Json: " + the
    // JSON first. False, with an error logged, when the file cannot be written.
    template <RemoteRecord T>
    static bool ExportToJsonFile(const T& record, const std::filesystem::path& folder, std::string_view fileName) {
        return WriteJsonExport(RecordJson::ToText(record), folder, fileName);
    }

    // The ordinary text form of a field's value: a float's shortest decimal, True/False.
    static std::string ValueText(const nlohmann::json& value, RecordFieldType type);

private:
    template <typename T> struct IsVector : std::false_type {};
    template <typename T, typename A> struct IsVector<std::vector<T, A>> : std::true_type {};

    static void AppendExportLine(std::string& text, std::string_view name, const std::string& value);
    static bool WriteJsonExport(const std::string& json, const std::filesystem::path& folder,
                                std::string_view fileName);
};

} // namespace Quessa::Drovik::SDKs::RemoteCfg
