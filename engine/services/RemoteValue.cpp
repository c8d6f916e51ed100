// Conversion rules between the kinds of a remote value; they are written down in RemoteValue.h.
#include "engine/services/RemoteValue.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace engine {

namespace {

// Without a format or precision, to_chars writes the fewest digits that read back as the same
// double: 0.1 gives "0.1" and 30.0 gives "30". The end pointer sets the length, since to_chars
// writes no terminator.
std::string Shortest(double value) {
    std::array<char, 64> text{};
    const auto [end, ec] = std::to_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() ? std::string(text.data(), end) : std::string("0");
}

std::string Quoted(const std::string& text) {
    // Long values are cut in messages; the message is for a log line.
    constexpr std::size_t MAX = 60;
    // A text of 60 characters is shown whole; one of 61 is cut to its first 60, followed by three
    // dots.
    return "'" + (text.size() > MAX ? text.substr(0, MAX) + "..." : text) + "'";
}

// Changes ASCII letters only, so the result does not depend on the locale.
std::string Lower(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return text;
}

// Gives nothing unless the text as a whole is a finite number.
std::optional<double> ParseDouble(const std::string& text) {
    if (text.empty()) {
        return std::nullopt;
    }
    // from_chars refuses a leading '+', blanks, hex without "0x" ... and reads "nan"/"inf", refused below.
    const char* begin = text.data();
    // Skipping the plus makes "+1.5" read as 1.5. A lone "+" leaves an empty range, which
    // from_chars refuses.
    if (*begin == '+') {
        ++begin;
    }
    double value = 0.0;
    const auto [end, ec] = std::from_chars(begin, text.data() + text.size(), value);
    // Each test catches something different: ec an unreadable text or one out of range such as
    // "1e999", end a leftover tail as in "1.5x", and isfinite the words "nan" and "inf".
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

// Reads decimal digits only, so "3.0" and "1e3" are refused here although ParseDouble takes them:
// from_chars stops at the '.' or 'e' and end falls short of the text's end.
std::optional<std::int64_t> ParseInt64(const std::string& text) {
    const char* begin = text.data();
    if (!text.empty() && *begin == '+') {
        ++begin;
    }
    std::int64_t value = 0;
    const auto [end, ec] = std::from_chars(begin, text.data() + text.size(), value);
    // An out-of-range number such as "9223372036854775808" sets ec, so it is refused rather than
    // wrapped or clamped.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

std::optional<std::int64_t> WholeDouble(double value) {
    // 2^63 is exactly representable; every double below it in magnitude converts without overflow.
    constexpr double LIMIT = 9223372036854775808.0;
    // The bounds are uneven because the integer range is: -2^63 fits and is accepted, 2^63 does
    // not and is refused. The range test must come before the cast, which is undefined for a value
    // that does not fit.
    if (!std::isfinite(value) || value != std::floor(value) || value >= LIMIT || value < -LIMIT) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(value);
}

} // namespace

// Cannot fail, since each kind has a text form. The last line may use std::get because the other
// three kinds have been ruled out.
ServiceResult<std::string> RemoteValueAsText(const RemoteValue& value) {
    if (const auto* text = std::get_if<std::string>(&value)) {
        return ServiceResult<std::string>::Ok(*text);
    }
    if (const auto* d = std::get_if<double>(&value)) {
        return ServiceResult<std::string>::Ok(Shortest(*d));
    }
    if (const auto* i = std::get_if<std::int64_t>(&value)) {
        return ServiceResult<std::string>::Ok(std::to_string(*i));
    }
    return ServiceResult<std::string>::Ok(std::get<bool>(value) ? "true" : "false");
}

ServiceResult<double> RemoteValueAsDouble(const RemoteValue& value) {
    if (const auto* d = std::get_if<double>(&value)) {
        return ServiceResult<double>::Ok(*d);
    }
    if (const auto* i = std::get_if<std::int64_t>(&value)) {
        // Integers beyond 2^53 in magnitude may round: 9007199254740993 becomes 9007199254740992.
        return ServiceResult<double>::Ok(static_cast<double>(*i));
    }
    if (const auto* text = std::get_if<std::string>(&value)) {
        if (auto parsed = ParseDouble(*text)) {
            return ServiceResult<double>::Ok(*parsed);
        }
        return ServiceResult<double>::Fail(Quoted(*text) + " is not a number");
    }
    // Only a boolean gets this far, so std::get cannot throw.
    return ServiceResult<double>::Fail(std::string(std::get<bool>(value) ? "true" : "false") + " is not a number");
}

// Doubles and texts follow different rules: the double 3.0 gives 3, while the text "3.0" is
// refused because ParseInt64 wants digits alone.
ServiceResult<std::int64_t> RemoteValueAsInt64(const RemoteValue& value) {
    if (const auto* i = std::get_if<std::int64_t>(&value)) {
        return ServiceResult<std::int64_t>::Ok(*i);
    }
    if (const auto* d = std::get_if<double>(&value)) {
        if (auto whole = WholeDouble(*d)) {
            return ServiceResult<std::int64_t>::Ok(*whole);
        }
        return ServiceResult<std::int64_t>::Fail(Shortest(*d) + " is not a 64-bit integer");
    }
    if (const auto* text = std::get_if<std::string>(&value)) {
        if (auto parsed = ParseInt64(*text)) {
            return ServiceResult<std::int64_t>::Ok(*parsed);
        }
        return ServiceResult<std::int64_t>::Fail(Quoted(*text) + " is not a 64-bit integer");
    }
    return ServiceResult<std::int64_t>::Fail(std::string(std::get<bool>(value) ? "true" : "false") +
                                             " is not a 64-bit integer");
}

// Integers other than 0 and 1 are refused instead of counting as true, so 2 fails.
ServiceResult<bool> RemoteValueAsBool(const RemoteValue& value) {
    if (const auto* b = std::get_if<bool>(&value)) {
        return ServiceResult<bool>::Ok(*b);
    }
    if (const auto* i = std::get_if<std::int64_t>(&value)) {
        if (*i == 0 || *i == 1) {
            return ServiceResult<bool>::Ok(*i == 1);
        }
        return ServiceResult<bool>::Fail(std::to_string(*i) + " is not a boolean");
    }
    if (const auto* text = std::get_if<std::string>(&value)) {
        // Lowering a copy lets "TRUE" and "On" match, while the refusal below still quotes the
        // text as it was given. Blanks are not trimmed, so " true" is refused.
        const std::string word = Lower(*text);
        if (word == "true" || word == "1" || word == "yes" || word == "on") {
            return ServiceResult<bool>::Ok(true);
        }
        if (word == "false" || word == "0" || word == "no" || word == "off") {
            return ServiceResult<bool>::Ok(false);
        }
        return ServiceResult<bool>::Fail(Quoted(*text) + " is not a boolean");
    }
    // Doubles are refused even when whole: 1.0 fails with the message "1 is not a boolean".
    return ServiceResult<bool>::Fail(Shortest(std::get<double>(value)) + " is not a boolean");
}

} // namespace engine
