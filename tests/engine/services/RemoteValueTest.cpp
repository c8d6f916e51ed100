/*
 * Checks how a loosely typed configuration value converts to text, double, 64-bit integer and
 * boolean. A table gives one value per row with the answer expected from each conversion, and one
 * loop puts every row through all four. A second test looks at the wording and length of a
 * refusal.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/services/RemoteValue.h"

using engine::RemoteValue;

namespace {

// One reading: the value, the kind it is read as, and the answer (none: refused).
struct Case {
    RemoteValue value;
    std::string text; // expected text reading
    // An empty optional here or below means that the conversion must refuse the value with an
    // error, not answer zero or false.
    std::optional<double> asDouble;
    std::optional<std::int64_t> asInt;
    std::optional<bool> asBool;
};

std::string Describe(const RemoteValue& v) {
    return std::visit(
        [](const auto& x) {
            using T = std::decay_t<decltype(x)>;
            // The branches are picked at compile time for each kind the value can hold, because
            // joining text would not compile for a number; what is left over goes to to_string.
            if constexpr (std::is_same_v<T, std::string>) {
                return "text '" + x + "'";
            } else if constexpr (std::is_same_v<T, bool>) {
                return std::string(x ? "bool true" : "bool false");
            } else {
                return std::string("number ") + std::to_string(x);
            }
        },
        v);
}

TEST(RemoteValueTest, EachKindReadsAsEveryOtherByTheWrittenRules) {
    // Rows sit at the edges of the rules. Text must be a number from first to last character, so "
    // 1" is refused. Twenty nines read as the double 1e20 but exceed the integer range, as does
    // 1e19, the limit being about 9.22e18. The double 30.0 is whole and reads as 30, while 1.5
    // does not. Of the numbers, the integers 0 and 1 read as booleans, but 42 does not.
    const std::vector<Case> cases = {
        {std::string("0.7"), "0.7", 0.7, std::nullopt, std::nullopt},
        {std::string("-2"), "-2", -2.0, -2, std::nullopt},
        {std::string("+3"), "+3", 3.0, 3, std::nullopt},
        {std::string("1e3"), "1e3", 1000.0, std::nullopt, std::nullopt},
        {std::string("1"), "1", 1.0, 1, true},
        {std::string("0"), "0", 0.0, 0, false},
        {std::string("abc"), "abc", std::nullopt, std::nullopt, std::nullopt},
        {std::string(""), "", std::nullopt, std::nullopt, std::nullopt},
        {std::string(" 1"), " 1", std::nullopt, std::nullopt, std::nullopt},
        {std::string("1 "), "1 ", std::nullopt, std::nullopt, std::nullopt},
        {std::string("nan"), "nan", std::nullopt, std::nullopt, std::nullopt},
        {std::string("inf"), "inf", std::nullopt, std::nullopt, std::nullopt},
        {std::string("1e400"), "1e400", std::nullopt, std::nullopt, std::nullopt},
        {std::string("99999999999999999999"), "99999999999999999999", 1e20, std::nullopt, std::nullopt},
        {std::string("TRUE"), "TRUE", std::nullopt, std::nullopt, true},
        {std::string("Off"), "Off", std::nullopt, std::nullopt, false},
        {std::string("yes"), "yes", std::nullopt, std::nullopt, true},
        {1.5, "1.5", 1.5, std::nullopt, std::nullopt},
        {30.0, "30", 30.0, 30, std::nullopt},
        {-0.0, "-0", -0.0, 0, std::nullopt},
        {1e19, "1e+19", 1e19, std::nullopt, std::nullopt},
        {std::int64_t{42}, "42", 42.0, 42, std::nullopt},
        {std::int64_t{1}, "1", 1.0, 1, true},
        {std::int64_t{0}, "0", 0.0, 0, false},
        {std::numeric_limits<std::int64_t>::min(), "-9223372036854775808", -9223372036854775808.0,
         std::numeric_limits<std::int64_t>::min(), std::nullopt},
        {true, "true", std::nullopt, std::nullopt, true},
        {false, "false", std::nullopt, std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Describe(c.value));
        const auto text = engine::RemoteValueAsText(c.value);
        // Text is the one reading that no kind refuses, so there is no optional for it.
        ASSERT_TRUE(text.ok());
        EXPECT_EQ(text.value(), c.text);

        const auto d = engine::RemoteValueAsDouble(c.value);
        ASSERT_EQ(d.ok(), c.asDouble.has_value()) << d.error();
        if (c.asDouble) {
            EXPECT_DOUBLE_EQ(d.value(), *c.asDouble);
        } else {
            EXPECT_NE(d.error().find("is not a number"), std::string::npos) << d.error();
        }

        const auto i = engine::RemoteValueAsInt64(c.value);
        ASSERT_EQ(i.ok(), c.asInt.has_value()) << i.error();
        if (c.asInt) {
            EXPECT_EQ(i.value(), *c.asInt);
        } else {
            EXPECT_NE(i.error().find("is not a 64-bit integer"), std::string::npos) << i.error();
        }

        const auto b = engine::RemoteValueAsBool(c.value);
        ASSERT_EQ(b.ok(), c.asBool.has_value()) << b.error();
        if (c.asBool) {
            EXPECT_EQ(b.value(), *c.asBool);
        } else {
            EXPECT_NE(b.error().find("is not a boolean"), std::string::npos) << b.error();
        }
    }
}

TEST(RemoteValueTest, ARefusalQuotesTheValueAndCutsALongOne) {
    EXPECT_EQ(engine::RemoteValueAsDouble(std::string("fast")).error(), "'fast' is not a number");
    // The message must stay under 100 characters for a value of 500, so the quoted part has to be
    // cut, and the dots show that it was.
    const std::string longText(500, 'x');
    const std::string message = engine::RemoteValueAsDouble(longText).error();
    EXPECT_LT(message.size(), 100u);
    EXPECT_NE(message.find("..."), std::string::npos);
}

} // namespace
