/*
 * Turns remote text into number and string lists, keeps a start-up flag in the shared settings
 * store, and writes records out as marked-up text or a JSON file. Both number getters go through
 * Split, which cuts the text and hands each piece to ParsePiece; one bad piece discards the whole
 * list in favour of the default. The export templates in the header call ValueText,
 * AppendExportLine and WriteJsonExport, which work without knowing the record's type.
 */
#include "game/services/RemoteConfigUtils.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <fstream>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/store/SettingsStore.h"

namespace Quessa::Drovik::SDKs::RemoteCfg {

namespace {

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
        text.remove_suffix(1);
    }
    return text;
}

// One whole piece as a number: a leading '+' is allowed, nothing may follow.
template <typename N> bool ParsePiece(std::string_view piece, N& out) {
    piece = Trim(piece);
    // std::from_chars refuses a leading '+', so one is dropped here. "+-5" keeps its plus and is
    // refused; without the check on the second character it would pass as -5.
    if (piece.size() > 1 && piece.front() == '+' && piece[1] != '-') {
        piece.remove_prefix(1);
    }
    if (piece.empty()) {
        return false;
    }
    const auto result = std::from_chars(piece.data(), piece.data() + piece.size(), out);
    // from_chars stops at the first character it cannot use, so "12px" would read as 12 without
    // the end-pointer test. A number too large for N, such as 3000000000 for a 32-bit integer,
    // comes back as an error code.
    if (result.ec != std::errc() || result.ptr != piece.data() + piece.size()) {
        return false;
    }
    // from_chars also accepts the words "inf" and "nan" for floats; they are turned away here.
    if constexpr (std::is_floating_point_v<N>) {
        return std::isfinite(out);
    }
    return true;
}

template <typename N> std::vector<N> Split(std::string_view value, char separator, std::vector<N> def) {
    if (value.empty()) {
        return def;
    }
    std::vector<N> numbers;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = value.find(separator, start);
        N n{};
        if (!ParsePiece(value.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start), n)) {
            return def;
        }
        numbers.push_back(n);
        if (end == std::string_view::npos) {
            return numbers;
        }
        // After a trailing separator, start equals the text's size and the next piece is empty:
        // "1,2," reads 1 and 2, then fails and gives def.
        start = end + 1;
    }
}

// Bytes of the first `characters` UTF-8 characters of `text` (continuation bytes stay with their lead).
std::size_t PrefixBytes(std::string_view text, std::size_t characters) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // Only bytes that are not of the form 10xxxxxx begin a character. The cut lands on the
        // first lead byte past the limit: for "aé", three bytes long, a limit of 1 returns 1 and a
        // limit of 2 returns 3.
        if ((byte & 0xC0) != 0x80) {
            if (count == characters) {
                return i;
            }
            ++count;
        }
    }
    return text.size();
}

} // namespace

bool RemoteConfigUtils::isSetDefaultRemoteValues() {
    return engine::SettingsStore::Shared().GetInt(KEY_IS_SET_DEFAULT_REMOTE_VALUES, 0) == 1;
}

void RemoteConfigUtils::SetIsSetDefaultRemoteValues(bool value) {
    engine::SettingsStore::Shared().SetInt(KEY_IS_SET_DEFAULT_REMOTE_VALUES, value ? 1 : 0);
    engine::SettingsStore::Shared().Save();
}

std::vector<std::int32_t> RemoteConfigUtils::GetIntArray(std::string_view value, char separator,
                                                         std::vector<std::int32_t> def) {
    return Split<std::int32_t>(value, separator, std::move(def));
}

std::vector<float> RemoteConfigUtils::GetFloatArray(std::string_view value, char separator, std::vector<float> def) {
    return Split<float>(value, separator, std::move(def));
}

std::vector<std::string> RemoteConfigUtils::GetStringArray(std::string_view value) {
    auto parsed = RecordJson::ParseOrdered(value);
    if (!parsed || !parsed.value().is_object()) {
        return {};
    }
    std::vector<std::string> texts;
    for (const auto& [key, item] : parsed.value().items()) {
        if (item.is_string()) {
            texts.push_back(item.get<std::string>());
        } else if (item.is_null()) {
            texts.emplace_back();
        } else {
            texts.push_back(RecordJson::Dump(item));
        }
    }
    return texts;
}

std::string RemoteConfigUtils::ValueText(const nlohmann::json& value, RecordFieldType type) {
    switch (type) {
    case RecordFieldType::Text:
    case RecordFieldType::Colour:
        return value.is_string() ? value.get<std::string>() : std::string();
    case RecordFieldType::Float:
        // Narrowed back to float first, so the text is that of the float and not the longer digits
        // of its double form. The value must hold a number, since get throws on another type.
        return RecordJson::FloatText(static_cast<float>(value.get<double>()));
    case RecordFieldType::Bool:
        return value.get<bool>() ? "True" : "False";
    default:
        return RecordJson::Dump(value);
    }
}

void RemoteConfigUtils::AppendExportLine(std::string& text, std::string_view name, const std::string& value) {
    text += name;
    text += ": <color='#FF0000'>";
    const std::size_t cut = PrefixBytes(value, EXPORT_VALUE_CHARACTERS);
    if (cut < value.size()) {
        text.append(value, 0, cut);
        text += "...</color>\n";
    } else {
        text += value;
        text += "</color>\n";
    }
}

bool RemoteConfigUtils::WriteJsonExport(const std::string& json, const std::filesystem::path& folder,
                                        std::string_view fileName) {
    engine::Log::Info("Json: " + json);
    const std::filesystem::path file = folder / std::string(fileName);
    const std::filesystem::path temporary = folder / (std::string(fileName) + ".tmp");
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << json << '\n';
        out.close();
        // Checked after close, because buffered bytes may only reach the disk then. A folder that
        // could not be created also ends up here, as the stream fails to open.
        if (!out) {
            engine::Log::Error("Cannot write the remote config export " + temporary.string());
            std::filesystem::remove(temporary, error);
            return false;
        }
    }
    std::filesystem::rename(temporary, file, error);
    if (error) {
        // The message is built before the removal below, which reuses and overwrites the error
        // code.
        engine::Log::Error("Cannot write the remote config export " + file.string() + ": " + error.message());
        std::filesystem::remove(temporary, error);
        return false;
    }
    return true;
}

} // namespace Quessa::Drovik::SDKs::RemoteCfg
