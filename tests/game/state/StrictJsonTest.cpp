/*
 * Checks a strict JSON parser, a range check and a quoting helper, each through a table of inputs
 * and expected texts. Parse and RangeFault report faults as text, and Quote makes foreign text fit
 * to stand in such a line. Parse errors are compared by their beginning, the other texts in full.
 */
#include "game/state/StrictJson.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

using nlohmann::json;

namespace {

std::string Repeat(const std::string& text, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) {
        out += text;
    }
    return out;
}

// True for one line of plain ASCII. Bytes from 0x80 up fail with either kind of char: they are
// negative when it is signed and above 0x7e when it is not.
bool Printable(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c < 0x7f; });
}

} // namespace

TEST(StrictJson, ParseRefusesWhatTheDocumentWouldHideAndNamesThePlace) {
    // The largest unsigned and the smallest signed 64-bit integer still parse, while 1e999 is
    // beyond a double and is refused with its path. With a MAX_DEPTH of 32, 32 open brackets pass
    // and 33 fail at a path of 32 steps of [0].
    const struct {
        std::string text;
        std::string error; // empty: parses
    } cases[] = {
        {R"({"a": 1, "a": 2})", "duplicate key \"a\""},
        {R"([{"a": 1}, {"b": {"c": 1, "c": 2}}])", "[1].b: duplicate key \"c\""},
        {R"([{"a": 1}, {"a": 1}])", ""},
        {R"({"we ird": {"x": 1, "x": 1}})", "\"we ird\": duplicate key \"x\""},
        {R"({"a": [1, 2, 1e999]})", "a[2]: the number is too large"},
        {R"({"a": {"b": -1e400}})", "a.b: the number is too large"},
        {"1e999", "the number is too large"},
        {R"({"a": 1e308, "b": 18446744073709551615, "c": -9223372036854775808})", ""},
        {"{\"a\": 1,\n \"b\": }", "cannot parse JSON at line 2: syntax error while parsing value - unexpected '}'"},
        {"{\"a\": \"\x9b[2J", "cannot parse JSON at line 1: syntax error while parsing value - invalid string"},
        {Repeat("[", StrictJson::MAX_DEPTH) + Repeat("]", StrictJson::MAX_DEPTH), ""},
        {Repeat("[", StrictJson::MAX_DEPTH + 1) + Repeat("]", StrictJson::MAX_DEPTH + 1),
         Repeat("[0]", StrictJson::MAX_DEPTH) + ": nested deeper than 32 levels"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto parsed = StrictJson::Parse(c.text);
        if (c.error.empty()) {
            EXPECT_TRUE(parsed) << parsed.error();
            continue;
        }
        ASSERT_FALSE(parsed);
        EXPECT_EQ(parsed.error().rfind(c.error, 0), 0u) << parsed.error();
        EXPECT_TRUE(Printable(parsed.error())) << parsed.error();
    }
}

TEST(StrictJson, RangesCompareTheNumberBeforeItIsConverted) {
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double inf = std::numeric_limits<double>::infinity();
    // Cut to 32 bits, 4294967298 and -4294967294 both become 2 and would fit 0..2, so the full
    // number has to be compared. The third field of a range shuts out the minimum itself: 0 fails
    // and 50 passes. NaN needs care because every ordered comparison with it is false.
    const struct {
        json value;
        StrictJson::Range range;
        std::string fault; // empty: fits
    } cases[] = {
        {json(2), {0, 2}, ""},
        {json::parse("4294967298"), {0, 2}, "must be in 0..2, got 4294967298"},
        {json::parse("-4294967294"), {0, 2}, "must be in 0..2, got -4294967294"},
        {json::parse("18446744073709551615"), {0, 50}, "must be in 0..50, got 18446744073709551615"},
        {json::parse("-9223372036854775808"), {0, 50}, "must be in 0..50, got -9223372036854775808"},
        {json(0), {0, 50, true}, "must be greater than 0 and at most 50, got 0"},
        {json(50.0), {0, 50, true}, ""},
        {json(50.001), {0, 50, true}, "must be greater than 0 and at most 50, got 50.001"},
        {json(3.4e38), {0, 50, true}, "must be greater than 0 and at most 50, got 3.4e+38"},
        {json(nan), {-500, 500}, "must be in -500..500, got nan"},
        {json(-inf), {-500, 500}, "must be in -500..500, got -inf"},
    };
    for (const auto& c : cases) {
        // dump writes NaN and infinity as null, so those rows look alike in the trace.
        SCOPED_TRACE(c.value.dump());
        const auto fault = StrictJson::RangeFault(c.value, c.range);
        EXPECT_EQ(fault.value_or(""), c.fault);
    }
}

TEST(StrictJson, QuotedTextCannotBreakTheLineOrReachTheTerminal) {
    // Bytes outside ASCII are escaped one by one. A text one character over MAX_QUOTED is cut,
    // with the dots outside the closing quote.
    const std::pair<std::string, std::string> cases[] = {
        {"plain", "\"plain\""},
        {"a\"b\\c", "\"a\\\"b\\\\c\""},
        {"line\nbreak\x1b[2J\tend", "\"line\\nbreak\\x1b[2J\\tend\""},
        {"caf\xc3\xa9 \x9b", "\"caf\\xc3\\xa9 \\x9b\""},
        {std::string(StrictJson::MAX_QUOTED + 1, 'k'), "\"" + std::string(StrictJson::MAX_QUOTED, 'k') + "\"..."},
    };
    for (const auto& [text, quoted] : cases) {
        EXPECT_EQ(StrictJson::Quote(text), quoted);
    }
}
