/*
 * Checks the table that gives access to config values by name: each entry pairs a name and type
 * with a getter and setter working on the RemoteConfigData passed in. The first test pins names,
 * order, types and defaults; the second feeds the setters JSON that fits and JSON that does not.
 */
#include <gtest/gtest.h>

#include "game/services/RemoteConfigData.h"

using nlohmann::json;
using FieldType = RemoteConfigData::FieldType;

TEST(RemoteConfigData, FieldTableListsEveryFieldInOrderWithItsDefault) {
    const struct {
        const char* name;
        FieldType type;
        json value;
    } expected[] = {
        {"drag_sensity", FieldType::Float, 1.25f},
        {"rotate_drag_sensity", FieldType::Float, 30.0f},
        {"term_of_service", FieldType::Text, ""},
        {"privacy_policy", FieldType::Text, ""},
        {"intervalToShowInterAdsInGame", FieldType::Float, 40.0f},
        {"timeDoubleSpeed", FieldType::Float, 10.0f},
        {"doubleSpeedModifier", FieldType::Float, 1.5f},
        {"percentRecoverHealth", FieldType::Float, 0.7f},
        {"percentReviveHP", FieldType::Float, 0.5f},
        {"timeImmortalWhenRevive", FieldType::Float, 5.0f},
        {"minTimeBetweenShowInterAds", FieldType::Float, 30.0f},
        {"defaultMapId", FieldType::Int32, 0},
    };
    const auto& fields = RemoteConfigData::Fields();
    // Must stop the test on a mismatch, because the loop uses one index for both lists.
    ASSERT_EQ(fields.size(), std::size(expected));
    const RemoteConfigData defaults;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(fields[i].name, expected[i].name);
        EXPECT_EQ(fields[i].type, expected[i].type);
        // JSON stores a float widened to double, so the table needs 0.7f: the double 0.7 would not
        // equal what a float field returns.
        EXPECT_EQ(fields[i].get(defaults), expected[i].value);
        // Comparing addresses shows that the lookup returns the table's own entry, not a copy.
        EXPECT_EQ(RemoteConfigData::FindField(expected[i].name), &fields[i]);
    }
    // Names are case-sensitive, and an unknown one gives null.
    EXPECT_EQ(RemoteConfigData::FindField("TimeDoubleSpeed"), nullptr);
}

// A refused value leaves the default in place. Whole numbers are accepted in either notation, so
// 2.0 fits the integer field, while 2.5 is refused rather than cut to 2, and 3000000000 exceeds
// the 32-bit maximum of 2147483647.
TEST(RemoteConfigData, SetWritesOnlyItsOwnFieldAndRefusesValuesThatDoNotFit) {
    const struct {
        const char* name;
        json value;
        bool accepted;
        json readBack; // what get returns afterwards
    } cases[] = {
        {"timeDoubleSpeed", 12.5, true, 12.5f},
        {"timeDoubleSpeed", 7, true, 7.0f},
        {"timeDoubleSpeed", "7", false, 10.0f},
        {"privacy_policy", "https://example.org/p", true, "https://example.org/p"},
        {"privacy_policy", 3, false, ""},
        {"defaultMapId", 2, true, 2},
        {"defaultMapId", 2.0, true, 2},
        {"defaultMapId", 2.5, false, 0},
        {"defaultMapId", 3000000000LL, false, 0},
        {"defaultMapId", -1, true, -1},
        {"defaultMapId", nullptr, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " = " + c.value.dump());
        RemoteConfigData data;
        const RemoteConfigData::Field* field = RemoteConfigData::FindField(c.name);
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->set(data, c.value), c.accepted);
        EXPECT_EQ(field->get(data), c.readBack);
        const RemoteConfigData defaults;
        // Catches a setter wired to the wrong member, which reading back its own field might not
        // reveal.
        for (const auto& other : RemoteConfigData::Fields()) {
            if (other.name != c.name) {
                EXPECT_EQ(other.get(data), other.get(defaults)) << other.name;
            }
        }
    }
}
