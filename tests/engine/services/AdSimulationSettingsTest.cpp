/*
 * Feeds small JSON documents to ReadAdSimulationSettings and checks both of its results: the
 * returned settings and the problem lines it puts into the caller's list. One test covers a valid
 * document, one runs a table of documents with something wrong in each, and one mixes good and bad
 * failure codes in a single list. Together they describe a lenient reader: a bad value costs a
 * problem line and leaves the default in place, and settings still come back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/services/AdSimulationSettings.h"

namespace {

using engine::AdErrorCode;
using engine::AdFormat;
using nlohmann::json;

TEST(AdSimulationSettingsTest, EveryKeyIsReadWhereItBelongs) {
    std::vector<std::string> problems;
    const auto s = engine::ReadAdSimulationSettings(json::parse(R"({
        "noAds": true,
        "initializeSeconds": 2,
        "interstitial": {"fill": 0.5, "loadSeconds": 3, "failureCodes": ["Timeout", "NoFill"],
                         "displayFailure": 0.25, "closeAfterSeconds": 7, "earlyClose": 0.1},
        "rewarded": {"fill": 0},
        "banner": {"loadSeconds": 0.5},
        "appOpen": {"enabled": false, "tiers": ["fail", "success", "success"], "closeAfterSeconds": 4}
    })"),
                                                    problems);
    // The streamed front() is evaluated only when the expectation fails, that is when the list
    // holds at least one line, so it never touches an empty vector.
    EXPECT_TRUE(problems.empty()) << problems.front();
    EXPECT_TRUE(s.noAds);
    EXPECT_EQ(s.initializeSeconds, 2.0);
    const auto& i = s.of(AdFormat::Interstitial);
    EXPECT_EQ(i.fill, 0.5);
    EXPECT_EQ(i.loadSeconds, 3.0);
    EXPECT_EQ(i.failureCodes, (std::vector<AdErrorCode>{AdErrorCode::Timeout, AdErrorCode::NoFill}));
    EXPECT_EQ(i.displayFailure, 0.25);
    EXPECT_EQ(i.closeAfterSeconds, 7.0);
    // 0.1 has no exact binary form, but the JSON text and the literal round to the same double, so
    // plain equality holds. A setting stored as a float would fail here.
    EXPECT_EQ(i.earlyClose, 0.1);
    EXPECT_EQ(s.of(AdFormat::Rewarded).fill, 0.0);
    EXPECT_EQ(s.of(AdFormat::Rewarded).loadSeconds, 1.0) << "the format's other keys keep their defaults";
    EXPECT_EQ(s.of(AdFormat::Banner).loadSeconds, 0.5);
    // The document has no key for the medium rectangle; this 0.5 is the banner's value carried
    // over.
    EXPECT_EQ(s.of(AdFormat::MediumRectangle).loadSeconds, 0.5) << "the medium rectangle follows the banner";
    EXPECT_FALSE(s.appOpenEnabled);
    // "fail" reads as false and "success" as true, in list order. The tiers and the enabled flag
    // live on the settings as a whole, while closeAfterSeconds from the same "appOpen" object
    // lands in that format's own entry.
    EXPECT_EQ(s.appOpenTiers, (std::vector<bool>{false, true, true}));
    EXPECT_EQ(s.of(AdFormat::AppOpen).closeAfterSeconds, 4.0);
}

TEST(AdSimulationSettingsTest, ABadValueKeepsItsDefaultAndNamesItsKey) {
    struct Case {
        const char* ads;
        // Matched with starts_with, so a row may stop after the key or go on into the wording of
        // the rule.
        const char* problem; // the start of the one problem line
    };
    // The rows probe the edges of each rule. A fill of 1.5 or -0.1 falls outside [0, 1], and
    // closeAfterSeconds refuses 0 itself. Four tiers are too many, while the three in the test
    // above are accepted. "tiers" is known under "appOpen" but is an unknown key under "banner".
    const std::vector<Case> cases = {
        {R"({"noAds": 1})", "\"simulation\".\"ads\".\"noAds\""},
        {R"({"interstitial": {"fill": 1.5}})", "\"simulation\".\"ads\".\"interstitial\".\"fill\" must lie in [0, 1]"},
        {R"({"interstitial": {"fill": -0.1}})", "\"simulation\".\"ads\".\"interstitial\".\"fill\""},
        {R"({"rewarded": {"loadSeconds": "2"}})",
         "\"simulation\".\"ads\".\"rewarded\".\"loadSeconds\" must be a number"},
        {R"({"rewarded": {"loadSeconds": -1}})", "\"simulation\".\"ads\".\"rewarded\".\"loadSeconds\""},
        {R"({"rewarded": {"closeAfterSeconds": 0}})",
         "\"simulation\".\"ads\".\"rewarded\".\"closeAfterSeconds\" must lie in (0"},
        {R"({"banner": {"displayFailure": 2}})", "\"simulation\".\"ads\".\"banner\".\"displayFailure\""},
        {R"({"appOpen": {"earlyClose": true}})", "\"simulation\".\"ads\".\"appOpen\".\"earlyClose\""},
        {R"({"appOpen": {"tiers": ["fail", "maybe"]}})", "\"simulation\".\"ads\".\"appOpen\".\"tiers\""},
        {R"({"appOpen": {"tiers": ["fail", "fail", "fail", "fail"]}})", "\"simulation\".\"ads\".\"appOpen\".\"tiers\""},
        {R"({"appOpen": {"enabled": "no"}})", "\"simulation\".\"ads\".\"appOpen\".\"enabled\""},
        {R"({"interstitial": {"failureCodes": "NoFill"}})", "\"simulation\".\"ads\".\"interstitial\".\"failureCodes\""},
        {R"({"interstitial": {"failureCodes": ["nofill"]}})",
         "\"simulation\".\"ads\".\"interstitial\".\"failureCodes\""},
        {R"({"interstitial": 3})", "\"simulation\".\"ads\".\"interstitial\" must be an object"},
        {R"([1, 2])", "\"simulation\".\"ads\" must be an object"},
        {R"({"initializeSeconds": 1e9})", "\"simulation\".\"ads\".\"initializeSeconds\""},
        {R"({"interstital": {"fill": 0}})", "unknown key \"simulation\".\"ads\".\"interstital\""},
        {R"({"rewarded": {"fil": 0}})", "unknown key \"simulation\".\"ads\".\"rewarded\".\"fil\""},
        {R"({"banner": {"tiers": []}})", "unknown key \"simulation\".\"ads\".\"banner\".\"tiers\""},
    };
    // Comparing with a default-built object keeps this test valid when a default changes.
    const engine::AdSimulationSettings defaults;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ads);
        std::vector<std::string> problems;
        const auto s = engine::ReadAdSimulationSettings(json::parse(c.ads), problems);
        ASSERT_FALSE(problems.empty());
        EXPECT_TRUE(problems[0].starts_with(c.problem)) << problems[0];
        EXPECT_EQ(s.noAds, defaults.noAds);
        EXPECT_EQ(s.appOpenEnabled, defaults.appOpenEnabled);
        // One bad tier drops the whole list: ["fail", "maybe"] leaves it empty, not {false}.
        EXPECT_TRUE(s.appOpenTiers.empty());
        // Checks every format, not just the one in the row, so a bad value that spills into a
        // neighbour, such as from the banner to the medium rectangle, is caught.
        for (int f = 0; f < engine::AD_FORMAT_COUNT; ++f) {
            const auto& got = s.formats[f];
            const auto& want = defaults.formats[f];
            EXPECT_EQ(got.fill, want.fill);
            EXPECT_EQ(got.loadSeconds, want.loadSeconds);
            EXPECT_EQ(got.displayFailure, want.displayFailure);
            EXPECT_EQ(got.closeAfterSeconds, want.closeAfterSeconds);
            EXPECT_EQ(got.earlyClose, want.earlyClose);
            EXPECT_EQ(got.failureCodes, want.failureCodes);
        }
        EXPECT_EQ(s.initializeSeconds, defaults.initializeSeconds);
    }
}

// Entries are judged one by one: "Nope" and the number 4 each add a problem line, which makes two,
// and the two valid codes keep their relative order.
TEST(AdSimulationSettingsTest, UnknownFailureCodesAreSkippedAndTheKnownOnesKeptInOrder) {
    std::vector<std::string> problems;
    const auto s = engine::ReadAdSimulationSettings(
        json::parse(R"({"rewarded": {"failureCodes": ["NetworkError", "Nope", 4, "NoFill"]}})"), problems);
    EXPECT_EQ(problems.size(), 2u);
    EXPECT_EQ(s.of(AdFormat::Rewarded).failureCodes,
              (std::vector<AdErrorCode>{AdErrorCode::NetworkError, AdErrorCode::NoFill}));
}

} // namespace
