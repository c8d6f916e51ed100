// The deployment and the cloud fallback document that ship with the game work from a fresh checkout.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/services/DeploymentSettings.h"
#include "engine/services/RemoteConfigStandIn.h"
#include "game/services/RemoteConfigData.h"

namespace {

std::string ReadFileUrl(const std::string& url) {
    const std::string prefix = "file://";
    EXPECT_TRUE(url.starts_with(prefix)) << url;
    std::string path = url.substr(prefix.size());
    // The shipped paths have no characters that need percent-encoding.
    EXPECT_EQ(path.find('%'), std::string::npos) << path;
    std::ifstream in(path);
    EXPECT_TRUE(in) << path;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(ShippedDeployment, LoadsAndPointsBothRemoteRoutesAtTheShippedDocument) {
    std::string error;
    auto deployment = engine::DeploymentSettings::Load(FACECHASE_CONFIG_FILE, error);
    ASSERT_TRUE(deployment) << error;
    EXPECT_EQ(deployment->dependencyCheck.status, engine::DependencyStatus::Available);
    EXPECT_EQ(deployment->remoteConfig.outcome, engine::RemoteConfigOutcome::Success);
    EXPECT_FALSE(deployment->termsOfServiceUrl.empty());
    EXPECT_FALSE(deployment->privacyPolicyUrl.empty());
    // Both routes go through the same parser, and the trace names the URL that failed.
    for (const std::string& url : {deployment->cloudStorageRemoteConfigUrl, deployment->remoteConfig.document}) {
        SCOPED_TRACE(url);
        auto values = engine::RemoteConfigStandIn::ParseDocument(ReadFileUrl(url));
        ASSERT_TRUE(values.ok()) << values.error();
    }
}

TEST(ShippedDeployment, TheCloudDocumentHoldsEveryRemoteKeyWithAValueItsFieldTakes) {
    std::string error;
    auto deployment = engine::DeploymentSettings::Load(FACECHASE_CONFIG_FILE, error);
    ASSERT_TRUE(deployment) << error;
    const auto document = nlohmann::json::parse(ReadFileUrl(deployment->cloudStorageRemoteConfigUrl));
    // One record takes all the fields in turn; only whether each set succeeds is checked, not the
    // resulting values.
    RemoteConfigData data;
    for (const RemoteConfigData::Field& field : RemoteConfigData::Fields()) {
        SCOPED_TRACE(std::string(field.name));
        // This has to be fatal: the document is const, and indexing a const JSON object with a
        // missing key is undefined.
        ASSERT_TRUE(document.contains(field.name));
        EXPECT_TRUE(field.set(data, document[std::string(field.name)]));
    }
    // The reverse check. With the loop above it makes the two key sets equal, so a misspelt or
    // retired key in the document fails too.
    for (const auto& [key, value] : document.items()) {
        EXPECT_NE(RemoteConfigData::FindField(key), nullptr) << "not a remote key: " << key;
    }
}

} // namespace
