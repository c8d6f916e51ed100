/*
 * These tests run the remote config loader against fakes for the fetch service, HTTP, analytics
 * and the settings store, then check its values, events, logs and trace lines. The usual path
 * hands over defaults, fetches, merges what the service returns and ends loading. A failed,
 * pending or unanswered fetch goes to the cloud file instead, which is downloaded at most once a
 * run. Replies have to be set on the fakes before Start, because Start creates the services and
 * runs the first frames; later replies are completed by hand and need a few more frames to take
 * effect.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "game/services/RemoteConfigSDK.h"
#include "game/services/RemoteConfigUtils.h"
#include "tests/support/ServiceWorld.h"
#include "tests/support/TempDir.h"

using engine::FetchFailureReason;
using engine::FetchOutcome;
using engine::LastFetchStatus;
using engine::LogLevel;
using nlohmann::json;
using Quessa::Drovik::SDKs::RemoteCfg::RemoteConfigSDK;
using Quessa::Drovik::SDKs::RemoteCfg::RemoteConfigUtils;

namespace {

// Compared with the request address, the log line, the failure event's url parameter and the
// loader's own field, so the setting has to pass through unchanged.
constexpr const char* CLOUD = "https://cloud.test/remote.json";

// The terms and privacy addresses set here take the place of those record defaults. Tests where
// the server omits or spoils term_of_service therefore expect the studio address, not the value of
// a fresh RemoteConfigData.
engine::DeploymentSettings Deployment() {
    engine::DeploymentSettings d;
    d.cloudStorageRemoteConfigUrl = CLOUD;
    d.termsOfServiceUrl = "https://studio.test/terms";
    d.privacyPolicyUrl = "https://studio.test/privacy";
    return d;
}

// A loader started through the service family's check, with the remote-config calls answered on
// the next frame; the fetch itself waits for the test unless an outcome is given.
class Loader {
public:
    // With no outcome given, the fetch stays open until a test calls CompleteFetch, which is how
    // the time-out paths are reached. A status other than Available stops the loader before it
    // makes any remote-config call.
    explicit Loader(std::optional<FetchOutcome> fetch = std::nullopt,
                    engine::DependencyStatus status = engine::DependencyStatus::Available)
        : s(Deployment()) {
        // The callback holds this, so a Loader has to stay where it was built. Other trace types
        // are dropped, which lets merges.size() count merges directly.
        engine::Trace::SetObserver([this](const json& line) {
            if (line["type"] == "remote_config") {
                merges.push_back(line);
            }
        });
        s.fakes.remoteConfig.AutoComplete(true, fetch);
        s.fakes.dependencyCheck.Reply(status);
    }
    // The members are destroyed after this body, and s goes last because it is declared first.
    // Clearing the observer here keeps a trace line written while s is torn down from reaching a
    // merges vector that is already gone.
    ~Loader() { engine::Trace::SetObserver(nullptr); }

    // The subscription comes after six frames, so a load that ends within them leaves loadedEvents
    // at 0. Tests that count the event keep the fetch unanswered and call EndLoad themselves.
    void Start() {
        s.CreateServices();
        s.world.Frames(6);
        s.remote().onLoaded.Subscribe([this] { ++loadedEvents; });
    }
    RemoteConfigSDK& remote() { return s.remote(); }
    const RemoteConfigData& data() { return s.remote().remoteConfigData; }
    // Matches the whole event name. Each comparison adds 0 or 1, so a name that was not sent gives
    // 0.
    int Count(const std::string& event) const {
        int n = 0;
        for (const std::string& name : s.sent()) {
            n += name == event;
        }
        return n;
    }

    ServiceWorld s;
    // One entry for each merge traced, in order, with its route (service or cloud) and the keys it
    // took.
    std::vector<json> merges;
    int loadedEvents = 0;
};

// Keeps the order of Fields(), so comparing it with the defaults handed over checks order as well
// as content.
std::vector<std::string> FieldNames() {
    std::vector<std::string> names;
    for (const auto& f : RemoteConfigData::Fields()) {
        names.emplace_back(f.name);
    }
    return names;
}

} // namespace

// No outcome is given, so the test sees the state between sending the request and getting an
// answer: two start events sent and loaded still false.
TEST(RemoteConfigSDK, StartUpHandsTheDefaultsOverThenFetchesAlwaysAskingTheServer) {
    engine::LogCapture log;
    Loader l;
    l.Start();
    EXPECT_EQ(KorvaneSDK::korvaneStatus, KorvaneStatus::Ready);
    EXPECT_EQ(log.Count(LogLevel::Info, "Start init korvane sdk"), 1);
    EXPECT_EQ(log.Count(LogLevel::Info, "Status: Available"), 1);
    // The single error-level line is the start-up message checked next. A count of 2 would mean
    // that something really failed.
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "Korvane Initialized!"), 1);
    EXPECT_TRUE(log.Contains("Fetching remote config data..."));

    const auto& calls = l.s.fakes.remoteConfig.calls();
    // Gives the index of the first such call. A call that was not made gets calls.size(), which
    // would still pass as the later one; the cache expiration list below is what proves that
    // exactly one fetch took place.
    const auto at = [&](const char* call) { return std::find(calls.begin(), calls.end(), call) - calls.begin(); };
    EXPECT_LT(at("SetDefaults"), at("SetSettings"));
    EXPECT_LT(at("SetSettings"), at("Fetch"));
    // Both the minimum interval here and the cache expiration passed to the fetch are zero, so a
    // recently fetched result is not reused in place of asking the server. The fetch time-out
    // stays at the library's default.
    EXPECT_EQ(l.s.fakes.remoteConfig.settings().minimumFetchIntervalMs, 0);
    EXPECT_EQ(l.s.fakes.remoteConfig.settings().fetchTimeoutMs, engine::RemoteConfigSettings{}.fetchTimeoutMs);
    EXPECT_EQ(l.s.fakes.remoteConfig.fetchCacheExpirations(), (std::vector<std::int64_t>{0}));

    const engine::RemoteValueList& defaults = l.s.fakes.remoteConfig.defaults();
    std::vector<std::string> names;
    for (const auto& [name, value] : defaults) {
        names.push_back(name);
    }
    EXPECT_EQ(names, FieldNames());
    // Widening the float 0.7f straight to double gives about 0.699999988, which is not equal to
    // 0.7. The value has to go through its short decimal form first. The indexes used here follow
    // the order of Fields(), so inserting a field earlier in the record shifts them.
    EXPECT_EQ(std::get<double>(defaults[7].second), 0.7) << "percentRecoverHealth as its short decimal";
    EXPECT_EQ(std::get<std::int64_t>(defaults[11].second), 0);
    EXPECT_EQ(std::get<std::string>(defaults[2].second), "https://studio.test/terms");
    EXPECT_EQ(l.s.sent(), (std::vector<std::string>{"first_flow_init_remote_config", "init_remote_config"}));
    EXPECT_FALSE(l.remote().loaded);
}

// The flag concerns the defaults alone; the fetch still goes out. It is stored before Start
// because start-up is when the flag is read.
TEST(RemoteConfigSDK, TheStoredFlagSkipsHandingTheDefaultsOver) {
    Loader l;
    l.s.memoryStore.SetInt("isSetDefaultRemoteValues", 1);
    l.Start();
    EXPECT_EQ(l.s.fakes.remoteConfig.CountCalls("SetDefaults"), 0);
    EXPECT_EQ(l.s.fakes.remoteConfig.CountCalls("Fetch"), 1);
}

// The whole good path: the answer arrives during Start, values of three kinds are merged, and a
// long wait afterwards shows that nothing else is triggered.
TEST(RemoteConfigSDK, ASuccessfulFetchMergesTheServersValuesAndEndsLoadingOnce) {
    engine::LogCapture log;
    Loader l(FetchOutcome::Succeeded);
    // The third value is Unix time in milliseconds. 1714566605 seconds leaves 45005 after whole
    // days, which is 12:30:05 UTC, the time of day expected in the log line below.
    l.s.fakes.remoteConfig.SetInfo({LastFetchStatus::Success, FetchFailureReason::Error, 1714566605000, 0});
    // percentReviveHP arrives as text and is still taken as 0.25. The service route converts
    // numeric text, while the cloud file refuses a quoted number.
    l.s.fakes.remoteConfig.SetFetched({{"timeDoubleSpeed", 12.0},
                                       {"percentReviveHP", std::string("0.25")},
                                       {"defaultMapId", std::int64_t{2}},
                                       {"privacy_policy", std::string("https://example.org/p")}});
    l.Start();
    l.s.world.Frames(4);
    EXPECT_TRUE(l.remote().loaded);
    EXPECT_EQ(l.loadedEvents, 0) << "subscribed after loading ended";
    EXPECT_EQ(l.data().timeDoubleSpeed, 12.0f);
    EXPECT_EQ(l.data().percentReviveHP, 0.25f);
    EXPECT_EQ(l.data().defaultMapId, 2);
    EXPECT_EQ(l.data().privacy_policy, "https://example.org/p");
    EXPECT_EQ(l.data().doubleSpeedModifier, 1.5f) << "a key the server leaves out keeps its default";
    EXPECT_EQ(l.data().term_of_service, "https://studio.test/terms");
    EXPECT_TRUE(log.Contains("Fetch remote config completed successfully!"));
    EXPECT_TRUE(log.Contains("Remote data loaded and ready (last fetch time 2024-05-01 12:30:05Z)."));
    EXPECT_TRUE(log.Contains("Value: https://example.org/p, key: privacy_policy"));
    EXPECT_EQ(l.s.sent(), (std::vector<std::string>{"first_flow_init_remote_config", "init_remote_config",
                                                    "first_flow_remote_fetch_complete",
                                                    "first_flow_remote_loaded_success", "loading_remote_success"}));
    ASSERT_EQ(l.merges.size(), 1u);
    EXPECT_EQ(l.merges[0]["route"], "service");
    // The service route reports all fields even though the server sent four, since the rest are
    // read from the defaults handed over. The cloud route lists just the keys its file supplied.
    EXPECT_EQ(l.merges[0]["keys"].size(), RemoteConfigData::FIELD_COUNT);

    // Twelve seconds is well past the five-second watch, so a watch left running after the success
    // would show up as a time-out event and a download.
    l.s.world.Step(12.0f);
    EXPECT_TRUE(l.s.fakes.http.requests().empty()) << "no cloud download after a success";
    EXPECT_EQ(l.Count("remote_fetch_timeout"), 0);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

// Values are judged one key at a time: a refused key keeps its current value and logs one warning,
// and the remaining keys are still merged.
TEST(RemoteConfigSDK, ServiceValuesOfTheWrongKindOrOutOfRangeAreRefusedAndTheRestMerged) {
    engine::LogCapture log;
    Loader l(FetchOutcome::Succeeded);
    l.s.fakes.remoteConfig.SetInfo({LastFetchStatus::Success});
    // Each bad value breaks a different rule: 5 lies above the range (0, 1], 2.5 has a fraction
    // where an integer is needed, and 0 is below the minimum of 1. doubleSpeedModifier is valid
    // and shows that the merge carries on past the refusals.
    l.s.fakes.remoteConfig.SetFetched({{"timeDoubleSpeed", std::string("fast")},
                                       {"percentReviveHP", 5.0},
                                       {"defaultMapId", 2.5},
                                       {"intervalToShowInterAdsInGame", 0.0},
                                       {"term_of_service", std::string("javascript:alert(1)")},
                                       {"doubleSpeedModifier", 2.0}});
    // Fails the read of this one key. It is handled like a refused value, with the service's own
    // message as the reason in the warning.
    l.s.fakes.remoteConfig.FailRead("timeImmortalWhenRevive", "service unreadable");
    l.Start();
    l.s.world.Frames(4);
    const RemoteConfigData defaults;
    EXPECT_EQ(l.data().timeDoubleSpeed, defaults.timeDoubleSpeed);
    EXPECT_EQ(l.data().percentReviveHP, defaults.percentReviveHP);
    EXPECT_EQ(l.data().defaultMapId, defaults.defaultMapId);
    EXPECT_EQ(l.data().intervalToShowInterAdsInGame, defaults.intervalToShowInterAdsInGame);
    EXPECT_EQ(l.data().timeImmortalWhenRevive, defaults.timeImmortalWhenRevive);
    EXPECT_EQ(l.data().term_of_service, "https://studio.test/terms");
    EXPECT_EQ(l.data().doubleSpeedModifier, 2.0f);
    for (const char* line : {"Invalid key: timeDoubleSpeed--'fast' is not a number",
                             "Invalid key: percentReviveHP--5 is out of range (0, 1]",
                             "Invalid key: defaultMapId--2.5 is not a 64-bit integer",
                             "Invalid key: intervalToShowInterAdsInGame--0 is out of range [1, 86400]",
                             "Invalid key: term_of_service--not an http(s) address",
                             "Invalid key: timeImmortalWhenRevive--service unreadable"}) {
        EXPECT_EQ(log.Count(LogLevel::Warning, line), 1) << line;
    }
    // Matching on the shared prefix counts all refusals. Six means the good key and the fields
    // left at their defaults gave no warning.
    EXPECT_EQ(log.Count(LogLevel::Warning, "Invalid key"), 6);
    EXPECT_TRUE(l.remote().loaded);
}

// Each row gives the status read after the fetch failed, the log line it must produce and the
// reason sent to analytics. A pending fetch is not reported as a failure, so it sends no failure
// events, but it still leads to the cloud file.
TEST(RemoteConfigSDK, AFailedOrPendingFetchFallsBackToTheCloudFileOnce) {
    const struct {
        LastFetchStatus status;
        FetchFailureReason reason;
        const char* line;
        const char* reasonName; // nullptr: no failure events
    } cases[] = {
        {LastFetchStatus::Failure, FetchFailureReason::Invalid, "Fetch invalid", "Invalid"},
        {LastFetchStatus::Failure, FetchFailureReason::Throttled, "Fetch throttled until 2024-05-01 12:31:05Z",
         "Throttled"},
        {LastFetchStatus::Failure, FetchFailureReason::Error, "Fetch failed for unknown reason", "Error"},
        {LastFetchStatus::Pending, FetchFailureReason::Error, "Latest Fetch call still pending.", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        engine::LogCapture log;
        Loader l(FetchOutcome::Failed);
        // The last value is when throttling ends, in Unix milliseconds. It is 60 seconds later
        // than the fetch time used in the success test, hence 12:31:05. The other rows carry it
        // too but do not print it.
        l.s.fakes.remoteConfig.SetInfo({c.status, c.reason, 0, 1714566665000});
        l.Start();
        EXPECT_TRUE(log.Contains("Fetch encountered an error."));
        EXPECT_TRUE(log.Contains(c.line));
        // The request already exists after Start, so the fallback began on the failed answer
        // without waiting for the five-second watch. Loading stays open until the download is
        // answered.
        ASSERT_EQ(l.s.fakes.http.requests().size(), 1u);
        EXPECT_EQ(l.s.fakes.http.requests()[0].url, CLOUD);
        EXPECT_EQ(l.s.fakes.http.requests()[0].options.maxBodyBytes, RemoteConfigSDK::MAX_CLOUD_BODY_BYTES);
        EXPECT_TRUE(log.Contains(std::string("Fetch remote config from URL: ") + CLOUD));
        EXPECT_FALSE(l.remote().loaded);

        // Complete answers the open request; the two frames let the loader pick the reply up
        // before the checks.
        l.s.fakes.http.Complete(engine::FakeHttpClient::Body(R"({"timeDoubleSpeed": 20, "percentReviveHP": 0.3})"));
        l.s.world.Frames(2);
        EXPECT_TRUE(l.remote().loaded);
        EXPECT_EQ(l.data().timeDoubleSpeed, 20.0f);
        EXPECT_EQ(l.data().percentReviveHP, 0.3f);
        std::vector<std::string> expected = {"first_flow_init_remote_config", "init_remote_config",
                                             "first_flow_remote_fetch_complete"};
        // The failure events fall between the end of the fetch and the start of the cloud route.
        // Since the whole list is compared, both order and absence are checked.
        if (c.reasonName) {
            expected.push_back("first_flow_remote_loaded_failed");
            expected.push_back("loading_remote_failed");
        }
        for (const char* e :
             {"Call end loaded", "load_remote_from_cloud_storage", "load_remote_from_cloud_storage_success"}) {
            expected.push_back(e);
        }
        EXPECT_EQ(l.s.sent(), expected);
        if (c.reasonName) {
            // Index 4 is loading_remote_failed: three start events and
            // first_flow_remote_loaded_failed come before it.
            const auto& failed = l.s.fakes.analytics.events()[4];
            EXPECT_EQ(failed.params, (engine::AnalyticsParams{{"reason", std::string(c.reasonName)}}));
        }
        ASSERT_EQ(l.merges.size(), 1u);
        EXPECT_EQ(l.merges[0]["route"], "cloud");
        // A brace list of two strings makes a JSON array here, not a key and value pair, and
        // arrays compare in order.
        EXPECT_EQ(l.merges[0]["keys"], (json{"timeDoubleSpeed", "percentReviveHP"}));

        // The watch has stopped and the file is fetched once a run.
        l.s.world.Step(12.0f);
        EXPECT_EQ(l.s.fakes.http.requests().size(), 1u);
        EXPECT_EQ(l.Count("remote_fetch_timeout"), 0);
    }
}

// The fetch itself succeeds but reading its result fails. Unlike a failed fetch this does not lead
// to the cloud file: loading ends at once, an exception event is sent and the values stay as they
// were.
TEST(RemoteConfigSDK, ReadingTheFetchResultFailingEndsLoadingWithTheCurrentValues) {
    Loader l(FetchOutcome::Succeeded);
    l.s.fakes.remoteConfig.FailInfo("the service went away");
    l.Start();
    EXPECT_TRUE(l.remote().loaded);
    ASSERT_EQ(l.s.sent().back(), "exception_when_fetch_remote");
    const auto& params = l.s.fakes.analytics.events().back().params;
    // Stops the test before params[0] and params[1] are read from a shorter list.
    ASSERT_EQ(params.size(), 2u);
    EXPECT_EQ(params[0],
              (engine::AnalyticsParam{"init_remote_exception_reason", std::string("the service went away")}));
    EXPECT_EQ(params[1].name, "country");
    // The test sets no country, so it can check only that some text is sent.
    EXPECT_FALSE(std::get<std::string>(params[1].value).empty());
    EXPECT_TRUE(l.s.fakes.http.requests().empty());
    EXPECT_EQ(l.data().timeDoubleSpeed, RemoteConfigData{}.timeDoubleSpeed);
}

// The fetch never answers and the time is frozen, as under the first-round tutorial.
TEST(RemoteConfigSDK, WithNoAnswerTheCloudFileIsTriedAfterFiveRealSecondsAndTheTimeOutSentOnce) {
    // No outcome is given, so nothing but the watch can move this load forward.
    engine::LogCapture log;
    Loader l;
    l.Start();
    // With the scale at zero, scaled game time stands still. A watch counting scaled time would
    // never reach five seconds, and loading would hang for as long as the tutorial freezes the
    // game.
    engine::Time::SetTimeScale(0.0f);
    // The two steps sit on either side of the limit: 4.8 seconds is too early, and 4.8 + 0.4 = 5.2
    // is past it.
    l.s.world.Step(4.8f);
    EXPECT_TRUE(l.s.fakes.http.requests().empty());
    l.s.world.Step(0.4f);
    EXPECT_EQ(l.Count("remote_fetch_timeout"), 1);
    ASSERT_EQ(l.s.fakes.http.requests().size(), 1u);

    // The cloud hangs too: no second time-out event for this fetch, and no second download.
    l.s.world.Step(30.0f);
    EXPECT_EQ(l.Count("remote_fetch_timeout"), 1);
    EXPECT_EQ(l.s.fakes.http.requests().size(), 1u);
    EXPECT_FALSE(l.remote().loaded);

    // The download's own time-out ends it: loading ends with the current values.
    l.s.fakes.http.Complete(engine::FakeHttpClient::Error("Timeout was reached"));
    l.s.world.Frames(2);
    // The time scale is global state, so it is put back for the tests that follow.
    engine::Time::SetTimeScale(1.0f);
    EXPECT_TRUE(l.remote().loaded);
    EXPECT_EQ(log.Count(LogLevel::Error, "Error .. Timeout was reached"), 1);
    EXPECT_EQ(l.s.sent().back(), "load_remote_from_cloud_storage_failed");
    EXPECT_EQ(l.s.fakes.analytics.events().back().params,
              (engine::AnalyticsParams{{"error", std::string("Timeout was reached")}, {"url", std::string(CLOUD)}}));
    EXPECT_EQ(l.data().timeDoubleSpeed, RemoteConfigData{}.timeDoubleSpeed);
}

// Covers both routes answering in one load. The cloud file is laid over the live values, not over
// fresh defaults, so a key it leaves out keeps what the service delivered.
TEST(RemoteConfigSDK, TheCloudFileMergesOnlyItsKeysOverValuesFetchedEarlier) {
    Loader l;
    l.s.fakes.remoteConfig.SetInfo({LastFetchStatus::Success});
    l.s.fakes.remoteConfig.SetFetched({{"timeDoubleSpeed", 12.0}, {"percentReviveHP", 0.25}});
    l.Start();
    // Passes the five-second limit with the fetch still open, which starts the download and leaves
    // both routes running side by side.
    l.s.world.Step(5.2f);
    ASSERT_EQ(l.s.fakes.http.requests().size(), 1u);
    // The service answers while the download runs: its values land and loading ends once.
    l.s.fakes.remoteConfig.CompleteFetch(FetchOutcome::Succeeded);
    l.s.world.Frames(2);
    EXPECT_TRUE(l.remote().loaded);
    EXPECT_EQ(l.data().percentReviveHP, 0.25f);
    int raised = 0;
    // Subscribed after the service route has ended loading, so a second ending caused by the cloud
    // reply would raise the count above 0.
    l.remote().onLoaded.Subscribe([&] { ++raised; });
    // The cloud file comes last, with one key: only that key changes.
    l.s.fakes.http.Complete(engine::FakeHttpClient::Body(R"({"timeDoubleSpeed": 20})"));
    l.s.world.Frames(2);
    EXPECT_EQ(l.data().timeDoubleSpeed, 20.0f);
    EXPECT_EQ(l.data().percentReviveHP, 0.25f);
    EXPECT_EQ(raised, 0) << "loading had ended already";
    ASSERT_EQ(l.merges.size(), 2u);
    EXPECT_EQ(l.merges[0]["route"], "service");
    EXPECT_EQ(l.merges[1]["route"], "cloud");
}

// Whatever is wrong with the file, the outcome is the same: one error, one failure event, no
// merge, and loading still ends so that the game does not wait for it.
TEST(RemoteConfigSDK, ABadCloudFileEndsLoadingWithTheCurrentValuesAndOneError) {
    // A body that arrives but cannot be used gets the "not usable" prefix, while a transport error
    // is passed on as it is. The body with 70000 letters is 70008 bytes and comes back as a
    // successful reply, so the reader has to check the 65536 limit itself instead of relying on
    // the client's cap.
    const struct {
        engine::HttpResult reply;
        const char* error;
    } cases[] = {
        {engine::FakeHttpClient::Body("not json"), "the document is not usable: not valid JSON"},
        {engine::FakeHttpClient::Body("[1, 2]"), "the document is not usable: expected a JSON object, got array"},
        {engine::FakeHttpClient::Body("\"text\""), "the document is not usable: expected a JSON object, got string"},
        {engine::FakeHttpClient::Body("{\"a\":\"" + std::string(70000, 'x') + "\"}"),
         "the document is not usable: larger than 65536 bytes"},
        {engine::FakeHttpClient::Error("HTTP 404", 404), "HTTP 404"},
        {engine::FakeHttpClient::Error("body larger than 65536 bytes"), "body larger than 65536 bytes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        engine::LogCapture log;
        Loader l(FetchOutcome::Failed);
        l.s.fakes.remoteConfig.SetInfo({LastFetchStatus::Failure, FetchFailureReason::Error});
        l.Start();
        l.s.fakes.http.Complete(c.reply);
        l.s.world.Frames(2);
        EXPECT_TRUE(l.remote().loaded);
        EXPECT_EQ(log.Count(LogLevel::Error), 2) << "Korvane Initialized! and the one failure";
        EXPECT_EQ(log.Count(LogLevel::Error, std::string("Error .. ") + c.error), 1);
        EXPECT_EQ(l.s.sent().back(), "load_remote_from_cloud_storage_failed");
        EXPECT_EQ(l.Count("load_remote_from_cloud_storage_success"), 0);
        EXPECT_EQ(l.s.fakes.analytics.events().back().params[0],
                  (engine::AnalyticsParam{"error", std::string(c.error)}));
        // No trace line is written when the document is rejected as a whole, so there is no empty
        // cloud merge to find.
        EXPECT_TRUE(l.merges.empty());
        EXPECT_EQ(l.data().timeDoubleSpeed, RemoteConfigData{}.timeDoubleSpeed);
    }
}

// The range rules match those of the service route, but kinds are stricter: a JSON number is
// required, so the quoted "0.9" is refused even though it would be in range.
TEST(RemoteConfigSDK, CloudValuesAreRefusedLikeServiceValues) {
    engine::LogCapture log;
    Loader l(FetchOutcome::Failed);
    l.s.fakes.remoteConfig.SetInfo({LastFetchStatus::Failure, FetchFailureReason::Error});
    l.Start();
    // The file has two refused values, one good value and one unknown key. Only the good one may
    // appear among the merged keys.
    l.s.fakes.http.Complete(engine::FakeHttpClient::Body(
        R"({"timeDoubleSpeed": -1, "percentRecoverHealth": "0.9", "timeImmortalWhenRevive": 7, "unknown": 3})"));
    l.s.world.Frames(2);
    EXPECT_EQ(l.data().timeDoubleSpeed, 10.0f);
    EXPECT_EQ(l.data().percentRecoverHealth, 0.7f);
    EXPECT_EQ(l.data().timeImmortalWhenRevive, 7.0f);
    EXPECT_EQ(log.Count(LogLevel::Warning, "Invalid key: timeDoubleSpeed--"), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "Invalid key: percentRecoverHealth--expected a number, got string"), 1);
    // nlohmann turns a brace list with one string into an array of one element, which is the form
    // the trace uses.
    EXPECT_EQ(l.merges.at(0)["keys"], (json{"timeImmortalWhenRevive"}));
}

// A successful fetch is prepared on purpose, so the empty call list shows that the failed check
// blocked the request and not that an answer was lacking. No fallback runs either, and loaded
// stays false.
TEST(RemoteConfigSDK, AFailedDependencyCheckLoadsNothingAndSendsNothing) {
    engine::LogCapture log;
    Loader l(FetchOutcome::Succeeded, engine::DependencyStatus::UnavailableMissing);
    l.Start();
    EXPECT_EQ(KorvaneSDK::korvaneStatus, KorvaneStatus::Failed);
    EXPECT_FALSE(KorvaneSDK::IsReady());
    EXPECT_EQ(log.Count(LogLevel::Error, "Could not resolve all Korvane dependencies: UnavailableMissing"), 1);
    EXPECT_EQ(log.Count(LogLevel::Info, "Status: UnavailableMissing"), 1);
    // Logged after the check has failed: the event goes into the queue and is not sent.
    Quessa::Drovik::SDKs::Analytic::CoreAnalytic::LogEvent(true, "first_flow_home_appear");
    // Long enough for the five-second watch to fire if it had been started.
    l.s.world.Step(12.0f);
    EXPECT_TRUE(l.s.fakes.remoteConfig.calls().empty());
    EXPECT_TRUE(l.s.fakes.http.requests().empty());
    EXPECT_FALSE(l.remote().loaded);
    EXPECT_TRUE(l.s.sent().empty());
    // The queue holds just the event logged above, so the loader logged none of its own.
    EXPECT_EQ(Quessa::Drovik::SDKs::Analytic::CoreAnalytic::queueData.size(), 1u);
}

// The fetch stays unanswered, so the endings counted here come from the direct calls. The loaded
// flag makes a repeated EndLoad do nothing, and Reset clears that flag but keeps the subscribers,
// so the same listener is raised again.
TEST(RemoteConfigSDK, OnLoadedIsRaisedOncePerLoadAndResetAllowsAnother) {
    Loader l;
    l.Start();
    l.remote().EndLoad();
    l.remote().EndLoad();
    EXPECT_EQ(l.loadedEvents, 1);
    l.remote().Reset();
    EXPECT_FALSE(l.remote().loaded);
    l.remote().EndLoad();
    EXPECT_EQ(l.loadedEvents, 2);
}

// Values come back as text: the number 12.0 reads as "12" without a fraction, and a key missing
// from the fetch gives the default handed over at start-up.
TEST(RemoteConfigSDK, GetValueByKeyReadsTheServicesText) {
    Loader l(FetchOutcome::Succeeded);
    l.s.fakes.remoteConfig.SetInfo({LastFetchStatus::Success});
    l.s.fakes.remoteConfig.SetFetched({{"timeDoubleSpeed", 12.0}, {"greeting", std::string("hi")}});
    l.Start();
    l.s.world.Frames(3);
    EXPECT_EQ(l.remote().GetValueByKey("timeDoubleSpeed"), "12");
    EXPECT_EQ(l.remote().GetValueByKey("greeting"), "hi");
    EXPECT_EQ(l.remote().GetValueByKey("percentReviveHP"), "0.5") << "the default handed over";
    // Replaces a key that was readable a moment ago, so the empty text comes from the failed read
    // and not from a missing key.
    l.s.fakes.remoteConfig.FailRead("greeting", "gone");
    EXPECT_EQ(l.remote().GetValueByKey("greeting"), "");
}

// Both export files have to be readable by the same code that reads the cloud file, with no field
// lost, refused or rounded.
TEST(RemoteConfigSDK, TheExportReadsBackThroughTheCloudReaderIntoTheSameValues) {
    TempDir dir;
    Loader l;
    l.Start();
    RemoteConfigData& live = l.remote().remoteConfigData;
    // These values are hard to write out exactly. 12.3, 0.1 and one third have no exact binary
    // form, so they need enough digits to read back as the same float, and the quotes and
    // backslash in the address must be escaped.
    live.timeDoubleSpeed = 12.3f;
    live.percentReviveHP = 0.1f;
    live.percentRecoverHealth = 1.0f / 3.0f;
    live.defaultMapId = -1;
    live.privacy_policy = "https://example.org/p?a=\"quoted\"&b=\\";
    l.remote().exportFolder = dir.path();
    ASSERT_TRUE(l.remote().ExportToJsonForLinux());
    ASSERT_TRUE(l.remote().ExportToJsonForLinuxTest());
    for (const char* name : {"LinuxRemoteConfig.txt", "LinuxRemoteConfigTest.txt"}) {
        SCOPED_TRACE(name);
        std::ifstream in(dir.path() / name);
        std::stringstream stream;
        stream << in.rdbuf();
        const std::string text = stream.str();
        // One newline, found at the very end, means the document is a single line.
        ASSERT_EQ(std::count(text.begin(), text.end(), '\n'), 1);
        EXPECT_EQ(text.back(), '\n');
        const auto read = RemoteConfigSDK::ReadCloudDocument(text);
        ASSERT_TRUE(read.ok()) << read.error();
        // Counting the keys taken matters because a field missing from the export would otherwise
        // pass unnoticed if it still held its default.
        EXPECT_EQ(read.value().report.taken.size(), RemoteConfigData::FIELD_COUNT);
        EXPECT_TRUE(read.value().report.refused.empty());
        for (const auto& field : RemoteConfigData::Fields()) {
            EXPECT_EQ(field.get(read.value().data), field.get(live)) << field.name;
        }
    }
    // The readable form prints the float by its short decimal, 12.3, not by the longer digits of
    // its stored value.
    EXPECT_NE(l.remote().ExportToString().find("timeDoubleSpeed: <color='#FF0000'>12.3</color>\n"), std::string::npos);
    EXPECT_EQ(l.remote().GetAllField().size(), RemoteConfigData::FIELD_COUNT);

    // Without a folder the export gives up, returns false and logs one error.
    l.remote().exportFolder.clear();
    engine::LogCapture log;
    EXPECT_FALSE(l.remote().ExportToJsonForLinux());
    EXPECT_EQ(log.Count(LogLevel::Error, "no data folder"), 1);
}

// Uses ServiceWorld directly, since here the scenes create the services and not Loader::Start.
TEST(RemoteConfigSDK, TheServiceObjectsAreMadeOnceAndKeptAcrossSceneLoads) {
    ServiceWorld s(Deployment());
    // Both scenes ask for the service objects when they load, so each change of scene could
    // produce duplicates.
    s.world.engine.scenes().SetBuildList(
        {{"A", [](engine::Scene&) { CreateServiceObjects(); }}, {"B", [](engine::Scene&) { CreateServiceObjects(); }}});
    s.world.engine.LoadSceneNow("A");
    s.world.Frame();
    // Holding references lets the loop compare identity: a replacement object with equal values
    // would still fail.
    engine::Ref<RemoteConfigSDK> remote = RemoteConfigSDK::instance();
    engine::Ref<KorvaneSDK> korvane = KorvaneSDK::instance;
    ASSERT_TRUE(remote && korvane);
    EXPECT_EQ(remote->cloudstorageRemoteConfigURL, CLOUD);
    EXPECT_EQ(remote->remoteConfigData.privacy_policy, "https://studio.test/privacy");
    for (const char* scene : {"B", "A", "B"}) {
        s.world.engine.scenes().LoadSceneAsync(scene);
        // The load is asynchronous, so frames have to pass before the new scene's objects can be
        // counted.
        s.world.Frames(2);
        EXPECT_EQ(RemoteConfigSDK::instance(), remote.get()) << scene;
        EXPECT_EQ(KorvaneSDK::instance, korvane) << scene;
        EXPECT_EQ(engine::FindObjectsOfType<RemoteConfigSDK>().size(), 1u);
        EXPECT_EQ(engine::FindObjectsOfType<Quessa::Drovik::SDKs::Analytic::CoreAnalytic>().size(), 1u);
        EXPECT_EQ(engine::FindObjectsOfType<KorvaneSDK>().size(), 1u);
    }
    // One check across four scene loads confirms that start-up was not repeated.
    EXPECT_EQ(s.fakes.dependencyCheck.calls(), 1);
}

// The failed fetch starts a download that is left unanswered. The watch keeps running until
// loading ends, so it still fires and reports the time-out, but the file has already been
// requested.
TEST(RemoteConfigSDK, TheTimeOutDuringARunningDownloadStartsNoSecondOne) {
    Loader l(FetchOutcome::Failed);
    l.s.fakes.remoteConfig.SetInfo({LastFetchStatus::Failure, FetchFailureReason::Error});
    l.Start();
    ASSERT_EQ(l.s.fakes.http.requests().size(), 1u);
    l.s.world.Step(6.0f);
    EXPECT_EQ(l.Count("remote_fetch_timeout"), 1);
    EXPECT_EQ(l.Count("load_remote_from_cloud_storage"), 1);
    EXPECT_EQ(l.s.fakes.http.requests().size(), 1u);
    // Once a run, even after a new fetch that fails again.
    l.s.fakes.http.Complete(engine::FakeHttpClient::Body("{}"));
    l.s.world.Frames(2);
    // Starts a second load, whose fetch is answered as failed like the first.
    l.remote().InitRemoteConfig();
    l.s.world.Frames(4);
    EXPECT_EQ(l.s.fakes.remoteConfig.CountCalls("Fetch"), 2);
    EXPECT_EQ(l.s.fakes.http.requests().size(), 1u);
    // The routine ends at once, so this second load has no route left to end it.
    EXPECT_FALSE(l.remote().loaded);
}
