/*
 * Table-driven checks of the helpers that turn config text into lists and records, remember
 * whether defaults were handed over, and export a record as text or JSON. The helpers report bad
 * input in different ways: the number lists answer with the caller's default, the string list
 * comes back empty, the record readers return a result carrying an error, and the file export
 * returns false and logs. Record tests use TestSettings and TestWaypoint, so their expectations
 * depend on the defaults declared for those types.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/store/SettingsStore.h"
#include "game/services/RemoteConfigData.h"
#include "game/services/RemoteConfigUtils.h"
#include "tests/game/services/TestRecords.h"
#include "tests/support/TempDir.h"

using Quessa::Drovik::SDKs::RemoteCfg::RemoteConfigUtils;

// The text is taken whole or not at all: one bad or empty part, such as the gap in "1,,3", gives
// the default instead of the parts that did parse.
TEST(RemoteConfigUtils, GetIntArraySplitsAtTheSeparatorOrAnswersTheDefault) {
    // A value that no good row contains, so a fallback cannot be mistaken for a parsed result.
    const std::vector<std::int32_t> def = {-9};
    // "4;5" split at a comma is one part that is not a number, hence the default. The two int32
    // limits are accepted, while 2147483648 is one too large and is refused instead of wrapping
    // round. Spaces around a part and a single plus sign are allowed.
    const struct {
        const char* text;
        char separator;
        std::vector<std::int32_t> expected;
    } cases[] = {
        {"1,2,3", ',', {1, 2, 3}},
        {"4;5", ';', {4, 5}},
        {"4;5", ',', def},
        {" 7 , -8,+9", ',', {7, -8, 9}},
        {"42", ',', {42}},
        {"1,2,x", ',', def},
        {"1,,3", ',', def},
        {"1,2,", ',', def},
        {"", ',', def},
        {"2147483647,-2147483648", ',', {2147483647, -2147483648}},
        {"2147483648", ',', def},
        {"1.5", ',', def},
        {"3abc", ',', def},
        {"+-3", ',', def},
        {"+", ',', def},
    };
    for (const auto& c : cases) {
        // The quotes make the row with empty text visible in a failure message.
        SCOPED_TRACE(std::string("'") + c.text + "'");
        EXPECT_EQ(RemoteConfigUtils::GetIntArray(c.text, c.separator, def), c.expected);
    }
    EXPECT_TRUE(RemoteConfigUtils::GetIntArray("a").empty()) << "the default default is no array";
}

TEST(RemoteConfigUtils, GetFloatArraySplitsAtTheSeparatorOrAnswersTheDefault) {
    const std::vector<float> def = {-1.0f};
    // The expected numbers have exact binary forms, so plain equality is enough. 1e40 is above the
    // largest float, about 3.4e38, and is refused instead of becoming infinity; the words inf and
    // nan are refused as well.
    const struct {
        const char* text;
        char separator;
        std::vector<float> expected;
    } cases[] = {
        {"1.5,2,-0.25", ',', {1.5f, 2.0f, -0.25f}},
        {"1e2|3", '|', {100.0f, 3.0f}},
        {"1.5,x", ',', def},
        {"inf", ',', def},
        {"nan", ',', def},
        {"1e40", ',', def},
        {"", ',', def},
        {",", ',', def},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("'") + c.text + "'");
        EXPECT_EQ(RemoteConfigUtils::GetFloatArray(c.text, c.separator, def), c.expected);
    }
}

// The order is that of the text. Sorting the keys, as a plain nlohmann::json object does, would
// turn the first row into 2, true, first.
TEST(RemoteConfigUtils, GetStringArrayGivesTheObjectsValuesInItsOrder) {
    // Strings lose their quotes, null becomes empty text and a nested object stays as compact
    // JSON. Text that is broken or is not an object gives an empty list, the same answer as for
    // {}.
    const struct {
        const char* text;
        std::vector<std::string> expected;
    } cases[] = {
        {R"({"z":"first","a":2,"m":true})", {"first", "2", "true"}},
        {R"({"x":{"y":[1,2]},"n":null,"f":1.5})", {R"({"y":[1,2]})", "", "1.5"}},
        {"{}", {}},
        {"[1,2]", {}},
        {"\"text\"", {}},
        {"{", {}},
        {"", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(RemoteConfigUtils::GetStringArray(c.text), c.expected);
    }
}

// A bad value costs just its own field, which keeps its default; the cast as a whole fails only
// when the text is not a JSON object.
TEST(RemoteConfigUtils, CastToClassTakesThePresentKeysAndKeepsDefaultsForTheRest) {
    // In the third row "fast" and 99 are refused, so speed stays 2.5 and count stays 3 while title
    // is taken. A nested record may be given as an object or as a string holding JSON, and an
    // empty string leaves it at its default.
    const struct {
        const char* json;
        bool ok;
        std::string title;
        float speed;
        std::int32_t count;
        bool enabled;
        std::string homeLabel;
        std::size_t routeLength;
    } cases[] = {
        {R"({"title":"t","speed":5,"count":4,"enabled":true})", true, "t", 5.0f, 4, true, "start", 0},
        {R"({"speed":5})", true, "hello", 5.0f, 3, false, "start", 0},
        {R"({"speed":"fast","count":99,"title":"ok"})", true, "ok", 2.5f, 3, false, "start", 0},
        {R"({"home":"{\"label\":\"yard\"}"})", true, "hello", 2.5f, 3, false, "yard", 0},
        {R"({"home":{"label":"porch"},"route":[{},{}]})", true, "hello", 2.5f, 3, false, "porch", 2},
        {R"({"home":""})", true, "hello", 2.5f, 3, false, "start", 0},
        {R"({"unknown":1})", true, "hello", 2.5f, 3, false, "start", 0},
        {"[]", false, "", 0, 0, false, "", 0},
        {"not json", false, "", 0, 0, false, "", 0},
        {"", false, "", 0, 0, false, "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        const auto result = RemoteConfigUtils::CastToClass<TestSettings>(c.json);
        // Stops the test on a mismatch, so value() below is not read from a failed result.
        ASSERT_EQ(result.ok(), c.ok);
        if (!c.ok) {
            EXPECT_FALSE(result.error().empty());
            continue;
        }
        const TestSettings& s = result.value();
        EXPECT_EQ(s.title, c.title);
        EXPECT_EQ(s.speed, c.speed);
        EXPECT_EQ(s.count, c.count);
        EXPECT_EQ(s.enabled, c.enabled);
        EXPECT_EQ(s.home.label, c.homeLabel);
        EXPECT_EQ(s.route.size(), c.routeLength);
    }
}

// An element may be an object or a string holding one, and {} gives a record of defaults. An
// element that is neither, as in [1], fails the whole list.
TEST(RemoteConfigUtils, ParseToListReadsAnArrayOfRecords) {
    auto list = RemoteConfigUtils::ParseToList<TestWaypoint>(R"([{"label":"a","order":1},"{\"x\":2}",{}])");
    ASSERT_TRUE(list.ok()) << list.error();
    ASSERT_EQ(list.value().size(), 3u);
    EXPECT_EQ(list.value()[0].label, "a");
    EXPECT_EQ(list.value()[0].order, 1);
    EXPECT_EQ(list.value()[1].x, 2.0f);
    EXPECT_EQ(list.value()[2].label, "start");
    for (const char* bad : {"{}", "[1]", "[", ""}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(RemoteConfigUtils::ParseToList<TestWaypoint>(bad).ok());
    }
}

TEST(RemoteConfigUtils, GenericListAndObjectHelpers) {
    // Checked while compiling. Const and reference are ignored when the type is judged, and
    // std::string does not count as a list although it is a container.
    static_assert(RemoteConfigUtils::IsGenericList<std::vector<TestWaypoint>>());
    static_assert(RemoteConfigUtils::IsGenericList<const std::vector<int>&>());
    static_assert(!RemoteConfigUtils::IsGenericList<TestWaypoint>());
    static_assert(!RemoteConfigUtils::IsGenericList<std::string>());
    EXPECT_EQ(RemoteConfigUtils::GetObject<TestWaypoint>().label, "start");
}

// Only the stored value 1 means set; a missing key and the value 2 both read as not set.
TEST(RemoteConfigUtils, TheSetDefaultsFlagReadsOneAsSetAndAnythingElseAsNot) {
    engine::SettingsStore store;
    // The shared store is a plain pointer to this local object, so it is cleared at the end,
    // before the object goes away.
    engine::SettingsStore::SetShared(&store);
    EXPECT_FALSE(RemoteConfigUtils::isSetDefaultRemoteValues());
    store.SetInt("isSetDefaultRemoteValues", 2);
    EXPECT_FALSE(RemoteConfigUtils::isSetDefaultRemoteValues());
    RemoteConfigUtils::SetIsSetDefaultRemoteValues(true);
    EXPECT_EQ(store.GetInt("isSetDefaultRemoteValues"), 1);
    EXPECT_TRUE(RemoteConfigUtils::isSetDefaultRemoteValues());
    RemoteConfigUtils::SetIsSetDefaultRemoteValues(false);
    // The fallback 7 tells a stored 0 from a missing key: turning the flag off writes 0 and does
    // not remove the entry.
    EXPECT_EQ(store.GetInt("isSetDefaultRemoteValues", 7), 0);
    engine::SettingsStore::SetShared(nullptr);
}

// enableRemoteSync leads this list, whereas the text export below prints it last. route is absent
// because it is a list.
TEST(RemoteConfigUtils, GetAllFieldPutsEnableRemoteSyncFirstAndLeavesListsOut) {
    std::vector<std::string_view> names;
    for (const auto* field : RemoteConfigUtils::GetAllField<TestSettings>()) {
        names.push_back(field->name);
    }
    EXPECT_EQ(names, (std::vector<std::string_view>{"enableRemoteSync", "title", "speed", "count", "enabled", "tint",
                                                    "home"}));
    EXPECT_EQ(RemoteConfigUtils::GetAllField<RemoteConfigData>().size(), RemoteConfigData::FIELD_COUNT);
}

// A value of exactly 300 characters is shown whole; the 301st brings the cut and the three dots.
TEST(RemoteConfigUtils, ExportToStringListsTheSimpleFieldsAndCutsLongValuesAt300Characters) {
    const struct {
        std::string title;
        std::string shown;
    } cases[] = {
        {std::string(300, 'a'), std::string(300, 'a') + "</color>\n"},
        {std::string(301, 'b'), std::string(300, 'b') + "...</color>\n"},
        // Characters, not bytes: 301 two-byte letters are cut after the 300th letter.
        {[] {
             // Each letter takes two bytes in UTF-8, so the title is 602 bytes long. A cut at 300
             // bytes would keep just 150 letters.
             std::string s;
             for (int i = 0; i < 301; ++i) {
                 s += "\xc3\xa9";
             }
             return s;
         }(),
         [] {
             std::string s;
             for (int i = 0; i < 300; ++i) {
                 s += "\xc3\xa9";
             }
             return s + "...</color>\n";
         }()},
        {"", "</color>\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title.size());
        TestSettings settings;
        settings.title = c.title;
        settings.speed = 0.7f;
        settings.enabled = true;
        // The whole text is compared, which also fixes the field order and shows that tint, home
        // and route are left out. Floats print in short form and booleans as True.
        EXPECT_EQ(RemoteConfigUtils::ExportToString(settings),
                  "title: <color='#FF0000'>" + c.shown + "speed: <color='#FF0000'>0.7</color>\n" +
                      "count: <color='#FF0000'>3</color>\n" + "enabled: <color='#FF0000'>True</color>\n" +
                      "enableRemoteSync: <color='#FF0000'>True</color>\n");
    }
}

TEST(RemoteConfigUtils, ExportToJsonFileWritesOneLineAndReplacesTheOldFile) {
    TempDir dir;
    {
        // The inner block closes the stream, so the old text is on disk before the export replaces
        // it. Anything left over from it would break the exact comparison below.
        std::ofstream old(dir.path() / "LinuxRemoteConfig.txt");
        old << "an older, longer export that must go entirely\nsecond line\n";
    }
    RemoteConfigData data;
    data.timeDoubleSpeed = 12.5f;
    data.privacy_policy = "https://example.org/privacy";
    engine::LogCapture log;
    ASSERT_TRUE(RemoteConfigUtils::ExportToJsonFile(data, dir.path(), "LinuxRemoteConfig.txt"));
    std::ifstream in(dir.path() / "LinuxRemoteConfig.txt");
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), RecordJson::ToText(data) + "\n");
    EXPECT_TRUE(log.Contains("Json: " + RecordJson::ToText(data)));
    // No temporary file may stay beside the finished export.
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "LinuxRemoteConfig.txt.tmp"));

    // A folder that cannot be made: an error, no crash.
    const std::filesystem::path blocked = dir.path() / "file-in-the-way";
    // The temporary stream closes at the end of this statement, leaving an ordinary file where the
    // export needs a folder, so "sub" cannot be created beneath it.
    std::ofstream(blocked) << "x";
    EXPECT_FALSE(RemoteConfigUtils::ExportToJsonFile(data, blocked / "sub", "LinuxRemoteConfig.txt"));
    // The log has been captured since before the first export, so one error also shows that the
    // successful export logged none of this kind.
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Cannot write the remote config export"), 1);
}
