/*
 * Turns JSON text or a file into a parsed document or a one-line error message. ReadFile checks
 * the file's kind and size and hands the text to Parse, which runs the library's parser with a
 * Tracker as its callback. The Tracker mirrors the open objects and arrays in a stack of frames,
 * so a fault can be reported with its path, and a duplicate key or too deep nesting can stop the
 * parse. The range and text helpers build wording that callers put in their own messages.
 */
#include "game/state/StrictJson.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <set>
#include <sstream>
#include <utility>
#include <vector>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Thrown from the parser callback: the parse stops there.
struct PlaceFault {
    std::string message;
};

std::string At(const std::string& path, const std::string& what) {
    return path.empty() ? what : path + ": " + what;
}

// A plain key goes into a path as it is, any other quoted and escaped.
std::string PathKey(const std::string& key) {
    // Plain means letters, digits and underscores with no leading digit, so a key such as "a.b" is
    // quoted and cannot be taken for two steps of the path.
    const bool plain = !key.empty() && key.size() <= StrictJson::MAX_QUOTED &&
                       !std::isdigit(static_cast<unsigned char>(key[0])) &&
                       std::all_of(key.begin(), key.end(),
                                   [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; });
    return plain ? key : StrictJson::Quote(key);
}

// Follows the parse to name the place of a fault, and refuses what the DOM would silently accept.
class Tracker {
public:
    bool operator()(int depth, json::parse_event_t event, json& parsed) {
        switch (event) {
        case json::parse_event_t::object_start:
        case json::parse_event_t::array_start:
            // The root container arrives with depth 0, so 32 nested containers pass and the 33rd
            // is refused.
            if (depth >= StrictJson::MAX_DEPTH) {
                throw PlaceFault{
                    At(ValuePath(), "nested deeper than " + std::to_string(StrictJson::MAX_DEPTH) + " levels")};
            }
            // ValuePath runs before the push, while the parent is still on top, and so yields this
            // container's own path.
            _frames.push_back({ValuePath(), event == json::parse_event_t::object_start, {}, {}, 0});
            break;
        case json::parse_event_t::key: {
            Frame& object = _frames.back();
            const auto& key = parsed.get_ref<const std::string&>();
            if (!object.keys.insert(key).second) {
                throw PlaceFault{At(object.path, "duplicate key " + StrictJson::Quote(key))};
            }
            object.key = key;
            break;
        }
        case json::parse_event_t::object_end:
        case json::parse_event_t::array_end:
            // The frame goes first, so that ValueEnded counts this container as an item of its
            // parent array, not of itself.
            _frames.pop_back();
            ValueEnded();
            break;
        case json::parse_event_t::value:
            ValueEnded();
            break;
        }
        // False would make the library drop the value from the document.
        return true;
    }

    // The path of the value being read now: `boxes[3].size`.
    std::string ValuePath() const {
        if (_frames.empty()) {
            return {};
        }
        // For the size in {"boxes": [1, 2, 3, {"size": 5}]} the root frame has the key boxes, the
        // array has count 3 and the inner object has the path boxes[3], which gives boxes[3].size.
        const Frame& top = _frames.back();
        if (top.isObject) {
            return top.path.empty() ? PathKey(top.key) : top.path + "." + PathKey(top.key);
        }
        return top.path + "[" + std::to_string(top.count) + "]";
    }

private:
    struct Frame {
        std::string path;
        bool isObject;
        std::set<std::string> keys;
        std::string key;       // the one whose value is being read
        std::size_t count = 0; // array items read so far
    };

    void ValueEnded() {
        if (!_frames.empty() && !_frames.back().isObject) {
            ++_frames.back().count;
        }
    }

    std::vector<Frame> _frames;
};

// The parser's reason without its id and position prefix, printable and of a sensible length.
std::string Reason(const std::string& what) {
    std::string reason = what;
    if (auto column = reason.find(", column "); column != std::string::npos) {
        if (auto colon = reason.find(": ", column); colon != std::string::npos) {
            reason.erase(0, colon + 2);
        }
    }
    constexpr std::size_t MAX_REASON = 160;
    std::string out;
    for (char c : reason.substr(0, MAX_REASON)) {
        out += (c >= 0x20 && c < 0x7f) ? c : '?';
    }
    return reason.size() > MAX_REASON ? out + "..." : out;
}

std::string SizeText(std::size_t bytes) {
    constexpr std::size_t MIB = 1024 * 1024;
    return bytes % MIB == 0 ? std::to_string(bytes / MIB) + " MiB" : std::to_string(bytes) + " bytes";
}

} // namespace

LoadResult<json> StrictJson::Parse(std::string_view text) {
    // Declared outside the try because the handlers ask it for the path where the parse stopped.
    Tracker tracker;
    try {
        // std::ref matters: the callback is stored as a std::function, and a copied tracker would
        // leave this one without frames.
        json document = json::parse(text, std::ref(tracker));
        return LoadResult<json>::Ok(std::move(document));
    } catch (const PlaceFault& fault) {
        return LoadResult<json>::Fail(fault.message);
    } catch (const json::parse_error& e) {
        const std::size_t end = std::min(text.size(), e.byte > 0 ? e.byte - 1 : 0);
        const auto line = 1 + std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(end), '\n');
        return LoadResult<json>::Fail("cannot parse JSON at line " + std::to_string(line) + ": " + Reason(e.what()));
    } catch (const json::out_of_range& e) {
        // 406: a number beyond a double, which the parser refuses before it reaches the callback.
        const std::string what = e.id == 406 ? "the number is too large" : Reason(e.what());
        return LoadResult<json>::Fail(At(tracker.ValuePath(), what));
    } catch (const json::exception& e) {
        return LoadResult<json>::Fail(At(tracker.ValuePath(), "cannot parse JSON: " + Reason(e.what())));
    }
}

LoadResult<json> StrictJson::ReadFile(const fs::path& file, std::size_t maxBytes) {
    const std::string name = file.string();
    auto fail = [&](const std::string& what) { return LoadResult<json>::Fail(name + ": " + what); };
    std::error_code error;
    const fs::file_status status = fs::status(file, error);
    if (!fs::exists(status)) {
        return fail("file not found");
    }
    if (fs::is_directory(status)) {
        return fail("is a directory, not a file");
    }
    // A pipe would block the start; a device could go on for ever.
    if (!fs::is_regular_file(status)) {
        return fail("is not a regular file");
    }
    std::string text;
    try {
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            return fail("cannot open the file");
        }
        // One byte more than allowed: a full buffer proves the file too large without reading the
        // rest, even if it grew meanwhile.
        text.resize(maxBytes + 1);
        in.read(text.data(), static_cast<std::streamsize>(text.size()));
        // A file shorter than the buffer sets eof and fail, which is normal here; bad is the one
        // that means a read error.
        if (in.bad()) {
            return fail("cannot read the file");
        }
        text.resize(static_cast<std::size_t>(in.gcount()));
    } catch (const std::exception&) {
        // The stream library reports some read errors (a directory swapped in after the check) by throwing.
        return fail("cannot read the file");
    }
    if (text.size() > maxBytes) {
        return fail("is larger than " + SizeText(maxBytes) + ", more than any such file needs");
    }
    auto parsed = Parse(text);
    if (!parsed) {
        return fail(parsed.error());
    }
    return parsed;
}

std::optional<std::string> StrictJson::RangeFault(const json& value, const Range& range) {
    // A long double holds every 64-bit integer exactly, so 4294967298 is compared as itself.
    long double v = 0;
    // Unsigned is tested first because is_number_integer is true for it as well, and a value above
    // the signed maximum would turn negative.
    if (value.is_number_unsigned()) {
        v = static_cast<long double>(value.get<std::uint64_t>());
    } else if (value.is_number_integer()) {
        v = static_cast<long double>(value.get<std::int64_t>());
    } else {
        v = static_cast<long double>(value.get<double>());
    }
    const long double lo = range.min;
    const long double hi = range.max;
    if ((range.aboveMin ? v > lo : v >= lo) && v <= hi) {
        return std::nullopt;
    }
    return "must be " + Describe(range) + ", got " + NumberText(value);
}

std::string StrictJson::Describe(const Range& range) {
    if (range.aboveMin) {
        return "greater than " + NumberText(range.min) + " and at most " + NumberText(range.max);
    }
    return "in " + NumberText(range.min) + ".." + NumberText(range.max);
}

std::string StrictJson::NumberText(double value) {
    // The checks come before the cast, which is undefined for NaN, infinity or values too big for
    // a long long. 3000000 prints in full here, where the stream below would give 3e+06.
    if (std::isfinite(value) && value == std::floor(value) && std::fabs(value) < 1e15) {
        return std::to_string(static_cast<long long>(value));
    }
    std::ostringstream out;
    out << value;
    return out.str();
}

std::string StrictJson::NumberText(const json& value) {
    if (value.is_number_unsigned()) {
        return std::to_string(value.get<std::uint64_t>());
    }
    if (value.is_number_integer()) {
        return std::to_string(value.get<std::int64_t>());
    }
    return NumberText(value.get<double>());
}

std::string StrictJson::Quote(std::string_view text) {
    static constexpr char HEX[] = "0123456789abcdef";
    std::string out = "\"";
    // The cut counts source bytes, not escapes, so 64 unprintable bytes can give 256 characters
    // between the quotes.
    for (char c : text.substr(0, MAX_QUOTED)) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (byte >= 0x20 && byte < 0x7f) {
            out += c;
        } else {
            out += "\\x";
            // Byte 0x1b gives \x1b. The unsigned copy keeps the index in 0..15 for bytes from 0x80
            // up.
            out += HEX[byte >> 4];
            out += HEX[byte & 0xf];
        }
    }
    out += '"';
    return text.size() > MAX_QUOTED ? out + "..." : out;
}
