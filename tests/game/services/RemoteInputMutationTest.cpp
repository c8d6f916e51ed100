// Bad remote input never crashes: a seeded mutation run over the remote document reader and the
// text parsers. Each input is a mutated copy of a valid document; the readers must answer (a value
// or a failure) without throwing, and whatever they take must be within the fields' limits and
// survive a write and read-back unchanged.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "game/services/HtmlColour.h"
#include "game/services/RemoteConfigSDK.h"
#include "game/services/RemoteConfigUtils.h"
#include "tests/game/services/TestRecords.h"

using nlohmann::json;
using Quessa::Drovik::SDKs::RemoteCfg::RemoteConfigSDK;
using Quessa::Drovik::SDKs::RemoteCfg::RemoteConfigUtils;

namespace {

constexpr int INPUTS = 100000;

const std::vector<std::string>& Seeds() {
    static const std::vector<std::string> seeds = {
        RecordJson::ToText(RemoteConfigData{}),
        R"({"timeDoubleSpeed": 12.5, "percentReviveHP": 0.25, "defaultMapId": 2, "privacy_policy": "https://p"})",
        R"({"title":"t","speed":5,"count":4,"enabled":true,"tint":"#00FF0080",)"
        R"("home":"{\"label\":\"yard\",\"x\":1.5}","route":[{"label":"a"},"{\"order\":3}"]})",
        R"([{"label":"a","order":1},{"x":2e-3}])",
        "1,2,3,-4,+5",
        "0.5;1e3;-2.25",
        R"({"a":"x","b":[1,{"c":null}],"d":true})",
        "#FFAA00",
    };
    return seeds;
}

const std::vector<std::string> TOKENS = {"{",     "}",  "[",      "]",      "\"",      ",",    ":",
                                         "1e999", "-0", "null",   "true",   "\\u0000", "\\",   "\xff",
                                         "\xc3",  "  ", "1e-400", "[[[[[[", "}}}}",    "\"\"", "9223372036854775808",
                                         "NaN",   "-",  "#",      ";"};

std::string Mutate(std::string text, std::mt19937& random) {
    const int edits = 1 + static_cast<int>(random() % 4);
    for (int e = 0; e < edits; ++e) {
        const std::size_t at = text.empty() ? 0 : random() % (text.size() + 1);
        switch (random() % 6) {
        case 0: // flip a byte
            if (!text.empty() && at < text.size()) {
                text[at] = static_cast<char>(random() % 256);
            }
            break;
        case 1: // insert a byte
            text.insert(text.begin() + static_cast<std::ptrdiff_t>(at), static_cast<char>(random() % 256));
            break;
        case 2: // delete a range
            text.erase(at, random() % 8);
            break;
        case 3: // insert a token
            text.insert(at, TOKENS[random() % TOKENS.size()]);
            break;
        case 4: // duplicate a range
            text.insert(at, text.substr(random() % (text.size() + 1), random() % 32));
            break;
        default: // cut the end
            text.resize(at);
            break;
        }
    }
    return text;
}

// What a reader took must be in range: setting it again on a fresh record succeeds.
template <RemoteRecord T> void ExpectWithinLimits(const T& record) {
    for (const RecordField<T>& field : std::span<const RecordField<T>>(T::Fields())) {
        T fresh{};
        std::string reason;
        EXPECT_TRUE(field.set(fresh, field.get(record), &reason)) << field.name << ": " << reason;
    }
}

} // namespace

TEST(RemoteInputMutation, NoMutatedInputCrashesOrLetsAnOutOfRangeValueIn) {
    std::mt19937 random(20240501);
    int documentsRead = 0;
    int recordsRead = 0;
    for (int i = 0; i < INPUTS; ++i) {
        const std::string& seed = Seeds()[random() % Seeds().size()];
        const std::string input = Mutate(seed, random);
        SCOPED_TRACE(input);
        try {
            if (auto doc = RemoteConfigSDK::ReadCloudDocument(input); doc) {
                ++documentsRead;
                ExpectWithinLimits(doc.value().data);
                // What was read writes out and reads back to the same values.
                auto again = RemoteConfigSDK::ReadCloudDocument(RecordJson::ToText(doc.value().data));
                ASSERT_TRUE(again.ok());
                for (const auto& field : RemoteConfigData::Fields()) {
                    ASSERT_EQ(field.get(again.value().data), field.get(doc.value().data)) << field.name;
                }
            }
            if (auto record = RemoteConfigUtils::CastToClass<TestSettings>(input); record) {
                ++recordsRead;
                ExpectWithinLimits(record.value());
                auto again = RemoteConfigUtils::CastToClass<TestSettings>(RecordJson::ToText(record.value()));
                ASSERT_TRUE(again.ok());
                ASSERT_EQ(RecordJson::ToText(again.value()), RecordJson::ToText(record.value()));
            }
            RemoteConfigUtils::ParseToList<TestWaypoint>(input);
            RemoteConfigUtils::GetIntArray(input);
            RemoteConfigUtils::GetIntArray(input, ';');
            RemoteConfigUtils::GetFloatArray(input);
            RemoteConfigUtils::GetFloatArray(input, ';');
            for (const std::string& text : RemoteConfigUtils::GetStringArray(input)) {
                (void)text;
            }
            HtmlColour::Parse(input);
            // A value of any kind into every field: refused ones leave the record as it was.
            if (auto parsed = RecordJson::Parse(input); parsed) {
                for (const auto& field : RemoteConfigData::Fields()) {
                    RemoteConfigData data;
                    const json before = field.get(data);
                    if (!field.set(data, parsed.value())) {
                        ASSERT_EQ(field.get(data), before);
                    }
                }
            }
        } catch (const std::exception& e) {
            FAIL() << "threw: " << e.what();
        }
        if (HasFatalFailure() || HasNonfatalFailure()) {
            return;
        }
    }
    // The mutations must leave enough inputs readable to test the readers' values, not only refusals.
    EXPECT_GT(documentsRead, INPUTS / 50);
    EXPECT_GT(recordsRead, INPUTS / 100);
    std::printf("mutation run: %d inputs, %d read as documents, %d as records\n", INPUTS, documentsRead, recordsRead);
}
