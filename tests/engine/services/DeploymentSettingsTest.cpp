/*
 * Writes deployment files into a temporary folder, loads them with DeploymentSettings::Load, and
 * checks the settings or the error that comes back. The loader is strict: each broken file in the
 * table is refused whole, even where the fault is only a simulated ad value, and the error is one
 * line that names the file. Keys left out keep their defaults, and plain paths are turned into
 * file URLs. The last test checks that the names of outcomes and statuses can be read back into
 * the same values.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/services/DeploymentSettings.h"
#include "support/TempDir.h"

namespace {

using engine::DeploymentSettings;

class DeploymentSettingsTest : public testing::Test {
protected:
    // Returns the full path, ready for Load. A second call with the same name replaces the file,
    // which the table of broken files relies on.
    std::filesystem::path Write(const std::string& text, const std::string& name = "deployment.json") {
        const auto file = dir.path() / name;
        // Binary mode writes the bytes unchanged, including the invalid one in a broken file
        // below. The stream is a temporary, so it is flushed and closed at the end of this
        // statement, before Load opens the file.
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }
    TempDir dir;
    std::string error;
};

TEST_F(DeploymentSettingsTest, AFullFileIsReadIntoEverySetting) {
    // The ad unit ids all differ, so two keys read into each other's place would show up.
    const auto file = Write(R"({
        "cloudStorageRemoteConfigUrl": "https://storage.example/remote_config.json",
        "termsOfServiceUrl": "https://example.com/terms",
        "privacyPolicyUrl": "https://example.com/privacy",
        "sdkKey": "key-123",
        "adUnits": {"interstitial": "i-1", "rewarded": "r-1", "banner": "b-1", "mediumRectangle": "m-1", "appOpen": "o-1",
                    "appOpenTier2": "o-2", "appOpenTier3": "o-3"},
        "noAds": true,
        "simulation": {
            "dependencyCheck": {"status": "UnavailableUpdating", "delaySeconds": 1.5},
            "remoteConfig": {"document": "file:///srv/doc.json", "delaySeconds": 2, "outcome": "throttled",
                             "throttleSeconds": 90},
            "ads": {"noAds": true, "interstitial": {"fill": 0.5}, "appOpen": {"tiers": ["fail", "success"]}}
        }
    })");
    auto s = DeploymentSettings::Load(file, error);
    // An ASSERT, because the lines below dereference the result; the loader's message explains a
    // refusal.
    ASSERT_TRUE(s) << error;
    EXPECT_EQ(s->cloudStorageRemoteConfigUrl, "https://storage.example/remote_config.json");
    EXPECT_EQ(s->termsOfServiceUrl, "https://example.com/terms");
    EXPECT_EQ(s->privacyPolicyUrl, "https://example.com/privacy");
    EXPECT_EQ(s->sdkKey, "key-123");
    EXPECT_EQ(s->adUnits.interstitial, "i-1");
    EXPECT_EQ(s->adUnits.rewarded, "r-1");
    EXPECT_EQ(s->adUnits.banner, "b-1");
    EXPECT_EQ(s->adUnits.mediumRectangle, "m-1");
    EXPECT_EQ(s->adUnits.appOpen, "o-1");
    EXPECT_EQ(s->adUnits.appOpenTier2, "o-2");
    EXPECT_EQ(s->adUnits.appOpenTier3, "o-3");
    EXPECT_TRUE(s->noAds);
    EXPECT_EQ(s->dependencyCheck.status, engine::DependencyStatus::UnavailableUpdating);
    EXPECT_DOUBLE_EQ(s->dependencyCheck.delaySeconds, 1.5);
    // A value that is already a file URL is kept as written; only plain paths are converted, as a
    // later test shows.
    EXPECT_EQ(s->remoteConfig.document, "file:///srv/doc.json");
    EXPECT_DOUBLE_EQ(s->remoteConfig.delaySeconds, 2.0);
    EXPECT_EQ(s->remoteConfig.outcome, engine::RemoteConfigOutcome::Throttled);
    EXPECT_DOUBLE_EQ(s->remoteConfig.throttleSeconds, 90.0);
    // The simulation block is kept as raw JSON next to the typed settings, so the same 0.5 can be
    // reached both ways. A missing key would read as null here and fail the comparison.
    EXPECT_EQ(s->simulation["ads"]["interstitial"]["fill"], 0.5);
    EXPECT_EQ(s->ads.of(engine::AdFormat::Interstitial).fill, 0.5);
    // Two tiers are enough; the list need not name all three.
    EXPECT_EQ(s->ads.appOpenTiers, (std::vector<bool>{false, true}));
    EXPECT_TRUE(s->ads.noAds);
    EXPECT_TRUE(s->noAds) << "a tester's no-ads run is a no-ads deployment";
}

TEST_F(DeploymentSettingsTest, MissingKeysKeepTheirDefaults) {
    // An empty object is a valid file, while an empty text is refused as invalid JSON in the table
    // below.
    auto s = DeploymentSettings::Load(Write("{}"), error);
    ASSERT_TRUE(s) << error;
    EXPECT_EQ(s->cloudStorageRemoteConfigUrl, "");
    EXPECT_FALSE(s->noAds);
    EXPECT_EQ(s->dependencyCheck.status, engine::DependencyStatus::Available);
    EXPECT_EQ(s->remoteConfig.outcome, engine::RemoteConfigOutcome::Success);
    EXPECT_EQ(s->remoteConfig.document, "");
}

TEST_F(DeploymentSettingsTest, PathsBecomeFileUrlsTakenFromTheFilesFolder) {
    // Only the folder is made, not cloud.json inside it: loading builds the URL without needing
    // the target to exist.
    std::filesystem::create_directories(dir.path() / "my remote");
    // The first path is relative and is joined to the folder of the deployment file, not to the
    // working directory; the second is absolute and keeps its root. The space becomes %20 and the
    // # becomes %23, since a bare # would start a fragment and cut the file name short.
    const auto file = Write(R"({"cloudStorageRemoteConfigUrl": "my remote/cloud.json",
                                "simulation": {"remoteConfig": {"document": "/abs/doc#1.json"}}})");
    auto s = DeploymentSettings::Load(file, error);
    ASSERT_TRUE(s) << error;
    // The temporary folder may be reached through a symbolic link, so the expected text uses the
    // resolved path, as the loaded URL does.
    const std::string folder = std::filesystem::weakly_canonical(dir.path()).string();
    EXPECT_EQ(s->cloudStorageRemoteConfigUrl, "file://" + folder + "/my%20remote/cloud.json");
    EXPECT_EQ(s->remoteConfig.document, "file:///abs/doc%231.json");
}

// Each broken file: what it holds, and a fragment of the one line that must say what is wrong.
struct Broken {
    const char* text;
    // Searched for anywhere in the error, so a row can give just the part that matters to it.
    const char* message;
};

TEST_F(DeploymentSettingsTest, EveryBrokenFileIsRefusedWithOneLineNamingTheKeyAndNoValue) {
    // Several rows plant the same marker text as a value, so that the loop can check that no
    // message repeats it. Names are case-sensitive: "sdkkey" is an unknown key, and the outcome
    // "Success" is refused although the enum value is spelled that way. A delay may be 0 but not
    // negative, while throttleSeconds must be above 0. The row with the byte 0xff is refused as
    // JSON because that byte cannot occur in UTF-8.
    const std::vector<Broken> cases = {
        {R"({"sdkKey": "s3cr3t-key", )", "not valid JSON at line 1"},
        {"[1, 2]", "must hold one JSON object"},
        {R"({"sdkKey": 42})", "\"sdkKey\" must be a string"},
        {R"({"sdkkey": "s3cr3t-key"})", "unknown key \"sdkkey\""},
        {R"({"noAds": "yes"})", "\"noAds\" must be true or false"},
        {R"({"adUnits": {"banner": 7}})", "\"adUnits\".\"banner\" must be a string"},
        {R"({"adUnits": {"native": "s3cr3t-key"}})", "unknown key \"adUnits\".\"native\""},
        {R"({"adUnits": "s3cr3t-key"})", "\"adUnits\" must be an object"},
        {R"({"simulation": {"remote": {}}})", "unknown key \"simulation\".\"remote\""},
        {R"({"simulation": {"dependencyCheck": {"status": "Broken"}}})",
         "\"simulation\".\"dependencyCheck\".\"status\" must be \"Available\" or an unavailable status"},
        {R"({"simulation": {"dependencyCheck": {"delaySeconds": -1}}})",
         "\"delaySeconds\" must be a number of at least 0"},
        {R"({"simulation": {"dependencyCheck": {"delaySeconds": "1"}}})", "must be a number"},
        {R"({"simulation": {"remoteConfig": {"outcome": "sometimes"}}})", "\"outcome\" must be one of"},
        {R"({"simulation": {"remoteConfig": {"outcome": "Success"}}})", "\"outcome\" must be one of"},
        {R"({"simulation": {"remoteConfig": {"throttleSeconds": 0}}})", "\"throttleSeconds\" must be a number above 0"},
        {R"({"simulation": {"remoteConfig": {"document": ["a"]}}})", "\"document\" must be a string"},
        {R"({"simulation": {"remoteConfig": {"delay": 1}}})", "unknown key \"simulation\".\"remoteConfig\".\"delay\""},
        {R"({"simulation": {"ads": {"rewarded": {"fill": 2}}}})", "\"simulation\".\"ads\".\"rewarded\".\"fill\""},
        {R"({"simulation": {"ads": {"banner": {"size": 1}}}})",
         "unknown key \"simulation\".\"ads\".\"banner\".\"size\""},
        {R"({"simulation": {"ads": {"appOpen": {"tiers": ["s3cr3t-key"]}}}})",
         "\"simulation\".\"ads\".\"appOpen\".\"tiers\""},
        {"{\"sdkKey\": \"s3cr3t-key\xff\"}", "not valid JSON"},
        {"", "not valid JSON"},
    };
    for (const Broken& c : cases) {
        SCOPED_TRACE(c.text);
        const auto file = Write(c.text);
        // Cleared for each row, so that a message left from the row before cannot satisfy the
        // checks.
        error.clear();
        EXPECT_FALSE(DeploymentSettings::Load(file, error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        EXPECT_NE(error.find(file.string()), std::string::npos) << "the line names the file: " << error;
        // Here npos is the wanted answer: the marker must not be found. The check for a line break
        // below keeps the message to a single line.
        EXPECT_EQ(error.find("s3cr3t"), std::string::npos) << "a value leaked into: " << error;
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
}

TEST_F(DeploymentSettingsTest, AMissingFileIsRefusedWithItsName) {
    // A file that cannot be found takes the same path as a broken one: an empty result and a
    // filled error, not an exception.
    EXPECT_FALSE(DeploymentSettings::Load(dir.path() / "absent.json", error));
    EXPECT_NE(error.find("absent.json"), std::string::npos);
}

TEST(DeploymentSettingsNames, EveryOutcomeAndStatusNameReadsBackAsItself) {
    for (auto o : {engine::RemoteConfigOutcome::Success, engine::RemoteConfigOutcome::Invalid,
                   engine::RemoteConfigOutcome::Throttled, engine::RemoteConfigOutcome::Error,
                   engine::RemoteConfigOutcome::Pending, engine::RemoteConfigOutcome::Never,
                   engine::RemoteConfigOutcome::Throws}) {
        // The parser returns an optional, so a name it does not know compares unequal and fails
        // here. Only the round trip is checked for outcomes, not their spelling.
        EXPECT_EQ(engine::ParseRemoteConfigOutcome(engine::RemoteConfigOutcomeName(o)), o);
    }
    // Statuses are checked against literal names as well, because a round trip alone would still
    // pass if a name were changed in both directions.
    const std::vector<std::pair<engine::DependencyStatus, std::string>> statuses = {
        {engine::DependencyStatus::Available, "Available"},
        {engine::DependencyStatus::UnavailableDisabled, "UnavailableDisabled"},
        {engine::DependencyStatus::UnavailableInvalid, "UnavailableInvalid"},
        {engine::DependencyStatus::UnavailableMissing, "UnavailableMissing"},
        {engine::DependencyStatus::UnavailablePermission, "UnavailablePermission"},
        {engine::DependencyStatus::UnavailableUpdating, "UnavailableUpdating"},
        {engine::DependencyStatus::UnavailableUpdateRequired, "UnavailableUpdateRequired"},
        {engine::DependencyStatus::UnavailableOther, "UnavailableOther"},
    };
    for (const auto& [status, name] : statuses) {
        EXPECT_EQ(engine::DependencyStatusName(status), name);
        EXPECT_EQ(engine::ParseDependencyStatus(name), status);
    }
    // Matching is exact; a lower-case first letter is enough to be refused.
    EXPECT_FALSE(engine::ParseDependencyStatus("available"));
}

} // namespace
