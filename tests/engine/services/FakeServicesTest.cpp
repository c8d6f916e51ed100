// The fakes stand for the real services in game tests, so they must keep the services' promises.
#include <gtest/gtest.h>

#include "engine/services/DependencyCheckStandIn.h"
#include "engine/services/fakes/FakeServices.h"
#include "support/TestWorld.h"

namespace {

using engine::FetchOutcome;

class FakeServicesTest : public testing::Test {
protected:
    TestWorld world;
    // Built on the world's engine and declared after it, so the services are taken down while the
    // engine still exists.
    engine::FakeServices fakes{world.engine};
};

TEST_F(FakeServicesTest, TheBundleIsCurrentWhileItLivesAndReachesEachFake) {
    // An ASSERT, because the lines below call through this pointer. They compare addresses, so
    // each accessor must return the very fake that the test controls, not a copy.
    ASSERT_EQ(engine::Services::Current(), &fakes.services);
    EXPECT_EQ(&engine::Services::Current()->http(), &fakes.http);
    EXPECT_EQ(&engine::Services::Current()->remoteConfig(), &fakes.remoteConfig);
    EXPECT_EQ(&engine::Services::Current()->analytics(), &fakes.analytics);
    EXPECT_EQ(&engine::Services::Current()->dependencyCheck(), &fakes.dependencyCheck);
    EXPECT_FALSE(fakes.services.batchMode());
}

// Uses no fixture, because the bundle has to end in the middle of the test while the world lives
// on.
TEST(ServicesLifetimeTest, NoBundleIsCurrentOnceItIsGoneAndItsTimerRunsInTheFrame) {
    TestWorld world;
    bool ran = false;
    {
        engine::Services services(world.engine, {}, true);
        EXPECT_TRUE(services.batchMode());
        services.SetDependencyCheck(std::make_unique<engine::DependencyCheckStandIn>(
            services.timer(), engine::DeploymentSettings::DependencyCheckSimulation{}));
        services.dependencyCheck().CheckAndFix([&](engine::DependencyStatus) { ran = true; });
        world.Frame();
        EXPECT_TRUE(ran);
    }
    EXPECT_EQ(engine::Services::Current(), nullptr);
    // If the timer were still registered, this frame would call into a destroyed object.
    world.Frame(); // the timer left the frame with its bundle
}

// Follows one key through its stages. "timeDoubleSpeed" reads 0.0 while the defaults are pending,
// 10.0 once they are taken, still 10.0 after the fetched values are set and activation is
// requested, and 12.0 only when the activation completes.
TEST_F(FakeServicesTest, RemoteValuesReadLiveThenDefaultThenEmptyAndActivationNeedsItsCompletion) {
    bool taken = false;
    fakes.remoteConfig.SetDefaults({{"timeDoubleSpeed", 10.0}, {"defaultMapId", std::int64_t{0}}},
                                   [&](bool ok) { taken = ok; });
    EXPECT_EQ(fakes.remoteConfig.GetDouble("timeDoubleSpeed").value(), 0.0) << "defaults wait for their completion";
    ASSERT_TRUE(fakes.remoteConfig.CompleteSetDefaults());
    EXPECT_TRUE(taken);
    // Fetched values are texts and are converted when read: "12" becomes 12.0, while "lots" gives
    // an error and does not fall back.
    fakes.remoteConfig.SetFetched({{"timeDoubleSpeed", std::string("12")}, {"percentReviveHP", std::string("lots")}});
    std::optional<bool> activated;
    fakes.remoteConfig.Activate([&](bool a) { activated = a; });
    EXPECT_EQ(fakes.remoteConfig.GetDouble("timeDoubleSpeed").value(), 10.0);
    ASSERT_TRUE(fakes.remoteConfig.CompleteActivate());
    EXPECT_EQ(activated, true);
    EXPECT_EQ(fakes.remoteConfig.GetDouble("timeDoubleSpeed").value(), 12.0);
    // Not among the fetched values, so the default of 0 answers even after activation.
    EXPECT_EQ(fakes.remoteConfig.GetInt64("defaultMapId").value(), 0);
    EXPECT_EQ(fakes.remoteConfig.GetDouble("percentReviveHP").error(), "'lots' is not a number");
    EXPECT_EQ(fakes.remoteConfig.GetString("absent").value(), "");
    // From here on, reading this key fails with the given text, although a default exists for it.
    fakes.remoteConfig.FailRead("defaultMapId", "broken pipe");
    EXPECT_EQ(fakes.remoteConfig.GetInt64("defaultMapId").error(), "broken pipe");
    EXPECT_FALSE(fakes.remoteConfig.CompleteActivate()) << "nothing waits";
    // Three reads of "timeDoubleSpeed" and one of "percentReviveHP"; the read that ended in an
    // error counts too.
    EXPECT_EQ(fakes.remoteConfig.CountCalls("GetDouble"), 4);
}

TEST_F(FakeServicesTest, AutoCompletionAnswersOnTheNextFrameNeverInsideTheCall) {
    // The chosen outcome applies to fetches; the other three calls simply complete.
    fakes.remoteConfig.AutoComplete(true, FetchOutcome::Failed);
    std::vector<std::string> done;
    fakes.remoteConfig.SetSettings({}, [&] { done.push_back("settings"); });
    fakes.remoteConfig.SetDefaults({}, [&](bool) { done.push_back("defaults"); });
    fakes.remoteConfig.Fetch(0, [&](FetchOutcome o) { done.push_back(o == FetchOutcome::Failed ? "failed" : "?"); });
    fakes.remoteConfig.Activate([&](bool) { done.push_back("activate"); });
    EXPECT_TRUE(done.empty());
    world.Frame();
    // One frame delivers all four answers, in the order of the calls.
    EXPECT_EQ(done, (std::vector<std::string>{"settings", "defaults", "failed", "activate"}));
    EXPECT_EQ(fakes.remoteConfig.calls(),
              (std::vector<std::string>{"SetSettings", "SetDefaults", "Fetch", "Activate"}));
    EXPECT_EQ(fakes.remoteConfig.fetchCacheExpirations(), std::vector<std::int64_t>{0});
}

TEST_F(FakeServicesTest, HttpAndDependencyCheckCompleteOnceEachAsTheTestChooses) {
    std::vector<std::string> got;
    fakes.http.Get("file:///a", {}, [&](engine::HttpResult r) { got.push_back("a:" + r.body); });
    fakes.http.Get("file:///b", {}, [&](engine::HttpResult r) { got.push_back("b:" + r.error); });
    // Answered by URL, so the second request can finish before the first. The next call gives no
    // URL and takes the one still waiting, which is a.
    ASSERT_TRUE(fakes.http.Complete("file:///b", engine::FakeHttpClient::Error("refused")));
    ASSERT_TRUE(fakes.http.Complete(engine::FakeHttpClient::Body("A")));
    EXPECT_FALSE(fakes.http.Complete(engine::FakeHttpClient::Body("again")));
    EXPECT_EQ(got, (std::vector<std::string>{"b:refused", "a:A"}));
    // The list of requests is a record, not a queue: both stay in it after they were answered.
    ASSERT_EQ(fakes.http.requests().size(), 2u);

    // A reply set before the request is used when that URL is asked for, but it still arrives on
    // the next frame, so the count stays at 2 until then.
    fakes.http.Reply("file:///c", engine::FakeHttpClient::Body("C"));
    fakes.http.Get("file:///c", {}, [&](engine::HttpResult r) { got.push_back("c:" + r.body); });
    EXPECT_EQ(got.size(), 2u);
    world.Frame();
    EXPECT_EQ(got.back(), "c:C");

    std::vector<engine::DependencyStatus> statuses;
    fakes.dependencyCheck.CheckAndFix([&](engine::DependencyStatus s) { statuses.push_back(s); });
    ASSERT_TRUE(fakes.dependencyCheck.Complete(engine::DependencyStatus::UnavailableOther));
    // The check was already answered, so this returns false and the first status remains the only
    // one delivered.
    EXPECT_FALSE(fakes.dependencyCheck.Complete(engine::DependencyStatus::Available));
    EXPECT_EQ(statuses, std::vector<engine::DependencyStatus>{engine::DependencyStatus::UnavailableOther});
}

} // namespace
