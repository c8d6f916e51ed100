/*
 * Runs tables of inputs through the colour parser, the field descriptions and the JSON text
 * functions behind the remote configuration. A field's set either takes a value in an accepted
 * form and range, or returns false with a reason and leaves the record as it was; get gives the
 * stored value back as JSON for comparison. Each row works on a new record, so rows cannot
 * influence one another.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/services/HtmlColour.h"
#include "game/services/RecordField.h"
#include "game/services/RemoteConfigData.h"
#include "tests/game/services/TestRecords.h"

using nlohmann::json;

TEST(HtmlColour, ParsesTheHexFormsAndNamesAndRefusesTheRest) {
    // Three or four digits are the short form, in which each digit is doubled, so 8 becomes 0x88;
    // six or eight digits are read in pairs. The fourth channel is alpha and is 1 when absent.
    // That makes #FF00 a short form with alpha 0, giving (1, 1, 0, 0), while five digits fit
    // neither form.
    const struct {
        const char* text;
        bool ok;
        glm::vec4 colour;
    } cases[] = {
        {"#FF0000", true, {1, 0, 0, 1}},
        {"#00ff0080", true, {0, 1, 0, 128 / 255.0f}},
        {"#F80", true, {1, 0x88 / 255.0f, 0, 1}},
        {"#F808", true, {1, 0x88 / 255.0f, 0, 0x88 / 255.0f}},
        {"white", true, {1, 1, 1, 1}},
        {"Grey", true, {0x80 / 255.0f, 0x80 / 255.0f, 0x80 / 255.0f, 1}},
        {"", false, {}},
        {"#", false, {}},
        {"#FF00", true, {1, 1, 0, 0}},
        {"#FF000", false, {}},
        {"#GG0000", false, {}},
        {" #FF0000", false, {}},
        {"FF0000", false, {}},
        {"rouge", false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto parsed = HtmlColour::Parse(c.text);
        // Stops here on a mismatch, since the lines below dereference the result.
        ASSERT_EQ(parsed.has_value(), c.ok);
        if (c.ok) {
            for (int i = 0; i < 4; ++i) {
                EXPECT_FLOAT_EQ((*parsed)[i], c.colour[i]);
            }
            // Each channel in the table is a whole number of 255ths, so the two-digit text form
            // loses nothing and exact equality can be asked for.
            EXPECT_EQ(HtmlColour::Parse(HtmlColour::ToText(*parsed)), parsed) << "the text form reads back";
        }
    }
    // Channels are limited to 0 to 1 and NaN is written as 0. For alpha, 0.5 * 255 = 127.5 rounds
    // up to 128, which is 80 in hex.
    EXPECT_EQ(HtmlColour::ToText({2.0f, -1.0f, NAN, 0.5f}), "#FF000080");
}

// Every kind of field, fed the forms a remote service sends: what is taken, and what is left.
TEST(RecordField, EachKindTakesItsFormsAndRefusesTheRestKeepingTheOldValue) {
    const struct {
        const char* field;
        // Numbers are not read from text, so "4" is refused for speed, but a whole float such as
        // 4.0 is taken for count. The largest unsigned 64-bit value must be refused too, although
        // a cast to a signed type would turn it into -1. A nested record or list may come as real
        // JSON or as a string that holds JSON text.
        json value;
        // This speaks of the outer value. A home whose order is 101 is still taken, with that one
        // member left at 0, whereas a list is all or nothing: one element that is no record, or
        // five elements, refuses the whole list.
        bool taken;
        // The stored value after the call: the converted input when taken, the untouched default
        // when refused. Members missing from a nested record show up with their defaults.
        json readBack;
    } cases[] = {
        {"title", "bye", true, "bye"},
        {"title", 5, false, "hello"},
        {"title", std::string(401, 'x'), false, "hello"},
        {"speed", 4, true, 4.0f},
        {"speed", 0, false, 2.5f},
        {"speed", 100.5, false, 2.5f},
        {"speed", 1e300, false, 2.5f},
        {"speed", "4", false, 2.5f},
        {"count", 10, true, 10},
        {"count", 11, false, 3},
        {"count", 4.0, true, 4},
        {"count", 4.5, false, 3},
        {"count", -1, false, 3},
        {"count", 18446744073709551615ULL, false, 3},
        {"enabled", true, true, true},
        {"enabled", "TRUE", true, true},
        {"enabled", 1, true, true},
        {"enabled", 2, false, false},
        {"enabled", "yes", false, false},
        {"enabled", nullptr, false, false},
        {"tint", "#00FF00", true, "#00FF00FF"},
        {"tint", "#00FF0", false, "#FF0000FF"},
        {"tint", 0xFF, false, "#FF0000FF"},
        {"home", json{{"label", "yard"}, {"x", 1.5}}, true, json{{"label", "yard"}, {"x", 1.5}, {"order", 0}}},
        {"home", R"({"label":"gate","order":7})", true, json{{"label", "gate"}, {"x", 0.0}, {"order", 7}}},
        {"home", json{{"order", 101}}, true, json{{"label", "start"}, {"x", 0.0}, {"order", 0}}},
        {"home", "[1]", false, json{{"label", "start"}, {"x", 0.0}, {"order", 0}}},
        {"home", "{", false, json{{"label", "start"}, {"x", 0.0}, {"order", 0}}},
        {"home", 3, false, json{{"label", "start"}, {"x", 0.0}, {"order", 0}}},
        {"route", json::array({{{"label", "a"}}, R"({"label":"b"})"}), true,
         json::array({{{"label", "a"}, {"x", 0.0}, {"order", 0}}, {{"label", "b"}, {"x", 0.0}, {"order", 0}}})},
        {"route", R"([{"order":2}])", true, json::array({{{"label", "start"}, {"x", 0.0}, {"order", 2}}})},
        {"route", json::array({{{"label", "a"}}, 7}), false, json::array()},
        {"route", json::array({json::object(), json::object(), json::object(), json::object(), json::object()}), false,
         json::array()},
        {"route", json::object(), false, json::array()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " = " + c.value.dump());
        TestSettings settings;
        const RecordField<TestSettings>* field = nullptr;
        for (const auto& f : TestSettings::Fields()) {
            if (f.name == c.field) {
                field = &f;
            }
        }
        // A misspelt field name in the table ends the test here instead of dereferencing null.
        ASSERT_NE(field, nullptr);
        std::string reason;
        EXPECT_EQ(field->set(settings, c.value, &reason), c.taken);
        // A reason is given exactly when the value is refused.
        EXPECT_EQ(reason.empty(), c.taken) << reason;
        EXPECT_EQ(field->get(settings), c.readBack);
    }
    // A float without limits still refuses what a float cannot hold.
    const auto& x = TestWaypoint::Fields()[1];
    TestWaypoint point;
    // The largest float is about 3.4028e38, so 1e300 and -1e39 are out of reach while 3.4e38 just
    // fits. The reason argument may be omitted.
    EXPECT_FALSE(x.set(point, 1e300));
    EXPECT_FALSE(x.set(point, -1e39));
    EXPECT_EQ(point.x, 0.0f);
    EXPECT_TRUE(x.set(point, 3.4e38));
}

TEST(RemoteConfigData, EveryFieldRefusesValuesOutsideItsRange) {
    // Many rows sit at a limit or just past it: percentRecoverHealth takes 1 but not 1.01, and the
    // ad interval takes 1 but not 0.5. A link may be empty or an https address; the javascript one
    // is refused, and so is the last row with its 7 + 2048 = 2055 characters.
    const struct {
        const char* field;
        json value;
        bool taken;
    } cases[] = {
        {"timeDoubleSpeed", 0, false},
        {"timeDoubleSpeed", -3, false},
        {"timeDoubleSpeed", 0.01, true},
        {"timeDoubleSpeed", 3601, false},
        {"timeImmortalWhenRevive", 0, false},
        {"timeImmortalWhenRevive", 2, true},
        {"percentRecoverHealth", 0, false},
        {"percentRecoverHealth", 1, true},
        {"percentRecoverHealth", 1.01, false},
        {"percentReviveHP", -0.5, false},
        {"percentReviveHP", 0.25, true},
        {"intervalToShowInterAdsInGame", 0.5, false},
        {"intervalToShowInterAdsInGame", 1, true},
        {"minTimeBetweenShowInterAds", 0, false},
        {"minTimeBetweenShowInterAds", 1, true},
        {"doubleSpeedModifier", 0.5, false},
        {"doubleSpeedModifier", 2, true},
        {"drag_sensity", 0, false},
        {"rotate_drag_sensity", 45, true},
        {"defaultMapId", 3, false},
        {"defaultMapId", -2, false},
        {"term_of_service", "javascript:alert(1)", false},
        {"term_of_service", "https://example.org/terms", true},
        {"privacy_policy", "", true},
        {"privacy_policy", "http://" + std::string(2048, 'a'), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " = " + c.value.dump());
        RemoteConfigData data;
        // An untouched record to compare with, since a refused value must leave the field at its
        // default.
        const RemoteConfigData before;
        const RemoteConfigData::Field* field = RemoteConfigData::FindField(c.field);
        ASSERT_NE(field, nullptr);
        std::string reason;
        EXPECT_EQ(field->set(data, c.value, &reason), c.taken) << reason;
        if (!c.taken) {
            EXPECT_EQ(field->get(data), field->get(before));
            EXPECT_FALSE(reason.empty());
        }
    }
}

TEST(RecordJson, WritesOneCompactLineWithShortFloatsInDeclarationOrder) {
    TestSettings settings;
    // One default waypoint makes the list non-empty, so the output also covers records inside a
    // list.
    settings.route.push_back({});
    // Widened to double, 0.7f would print as 0.699999988079071; the expected text is the short
    // form that still names the same float.
    settings.speed = 0.7f;
    EXPECT_EQ(RecordJson::ToText(settings),
              R"({"title":"hello","speed":0.7,"count":3,"enabled":false,"tint":"#FF0000FF",)"
              R"("home":{"label":"start","x":0.0,"order":0},"route":[{"label":"start","x":0.0,"order":0}],)"
              R"("enableRemoteSync":true})");
    // A new record pins the defaults and the field order together, so changing either one fails
    // here.
    EXPECT_EQ(RecordJson::ToText(RemoteConfigData{}),
              R"({"drag_sensity":1.25,"rotate_drag_sensity":30.0,"term_of_service":"","privacy_policy":"",)"
              R"("intervalToShowInterAdsInGame":40.0,"timeDoubleSpeed":10.0,"doubleSpeedModifier":1.5,)"
              R"("percentRecoverHealth":0.7,"percentReviveHP":0.5,"timeImmortalWhenRevive":5.0,)"
              R"("minTimeBetweenShowInterAds":30.0,"defaultMapId":0})");
}

TEST(RecordJson, ParseRefusesBrokenAndTooDeepTextWithoutThrowing) {
    // Depth is counted outside strings, so brackets within quotes pass, and MAX_DEPTH itself is
    // still allowed. The byte ff can never occur in UTF-8, and c3 opens a two-byte character that
    // 28 cannot complete. The last row must be refused for its depth without using up the stack.
    const struct {
        std::string text;
        bool ok;
    } cases[] = {
        {"{}", true},
        {"[1, 2]", true},
        {"\"[[[[\"", true},
        {"", false},
        {"{", false},
        {"{\"a\":}", false},
        {"\xff", false},
        {"\"\xc3\x28\"", false},
        {std::string(RecordJson::MAX_DEPTH, '[') + std::string(RecordJson::MAX_DEPTH, ']'), true},
        {std::string(RecordJson::MAX_DEPTH + 1, '[') + std::string(RecordJson::MAX_DEPTH + 1, ']'), false},
        {std::string(100000, '['), false},
    };
    for (const auto& c : cases) {
        // The trace is cut to 40 characters because the longest row has 100000.
        SCOPED_TRACE(c.text.substr(0, 40));
        const auto parsed = RecordJson::Parse(c.text);
        EXPECT_EQ(parsed.ok(), c.ok);
        if (!c.ok) {
            EXPECT_FALSE(parsed.error().empty());
        }
    }
}
