/*
 * Tests three local replacements for online services: the dependency check, the remote
 * configuration and the analytics log. The first two answer through callbacks that need frames to
 * run, so tests make a call, step the test world and then look at what was recorded. Remote
 * documents come from a loopback server or a temporary file, and a fetched value can be read only
 * after Activate. Documents are also parsed directly, once with thousands of random changes. The
 * analytics tests compare the lines written to a file with the events seen by the trace observer.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/services/AnalyticsStandIn.h"
#include "engine/services/CurlHttpClient.h"
#include "engine/services/DependencyCheckStandIn.h"
#include "engine/services/RealTimeTimer.h"
#include "engine/services/RemoteConfigStandIn.h"
#include "support/LoopbackServer.h"
#include "support/TempDir.h"
#include "support/TestWorld.h"

namespace {

using namespace std::chrono_literals;
using engine::FetchOutcome;
using engine::RemoteConfigOutcome;

// A fixed clock given to the remote configuration, so the times it reports can be compared
// exactly.
constexpr std::int64_t NOW_MS = 1'700'000'000'000;

// One key for each way a value can turn out: fraction, whole number, text, boolean, text that is
// no number, nested object and null. The mutation test also uses it as its starting text.
const char* DOCUMENT = R"({"timeDoubleSpeed": 12.5, "defaultMapId": 2, "privacy_policy": "https://example.com/p",
                          "noAdsForYou": true, "colour": "#ff0000", "record": {"a": 1}, "gone": null})";

class StandInTest : public testing::Test {
protected:
    StandInTest() { world.engine.AddSystem(timer); }
    ~StandInTest() override { world.engine.RemoveSystem(timer); }

    // Frames until `done` answers true, sleeping a little between them while HTTP replies are on the way.
    void FramesUntil(const std::function<bool()>& done) {
        // The limit is in wall time, because simulated frames take almost none of it. Running out
        // ends the loop without an error, so callers check the result themselves.
        const auto giveUp = std::chrono::steady_clock::now() + 10s;
        while (!done() && std::chrono::steady_clock::now() < giveUp) {
            world.Frame();
            std::this_thread::sleep_for(1ms);
        }
    }
    std::unique_ptr<engine::RemoteConfigStandIn> RemoteConfig(RemoteConfigOutcome outcome, std::string document,
                                                              double delay = 0.0) {
        // Fills in the simulated service. The throttle of 90 seconds matters only for the
        // Throttled outcome.
        engine::DeploymentSettings::RemoteConfigSimulation sim;
        sim.outcome = outcome;
        sim.document = std::move(document);
        sim.delaySeconds = delay;
        sim.throttleSeconds = 90.0;
        return std::make_unique<engine::RemoteConfigStandIn>(http, timer, sim, [] { return NOW_MS; });
    }

    // Declared first because http is built from its engine. Members are destroyed in reverse, so
    // the world outlives the timer and the client.
    TestWorld world;
    engine::RealTimeTimer timer;
    engine::CurlHttpClient http{world.engine.mainThread()};
    TempDir dir;
};

TEST_F(StandInTest, TheDependencyCheckAnswersItsStatusAfterItsRealDelayWhileTimeIsFrozen) {
    engine::DependencyCheckStandIn check(timer, {engine::DependencyStatus::UnavailableMissing, 1.0});
    std::vector<engine::DependencyStatus> answers;
    engine::Time::SetTimeScale(0.0f);
    check.CheckAndFix([&](engine::DependencyStatus s) { answers.push_back(s); });
    EXPECT_TRUE(answers.empty()) << "never inside the call";
    world.Frames(59);
    EXPECT_TRUE(answers.empty());
    // Makes 120 frames in all, a full second past the delay, so a second answer would show up in
    // the list too.
    world.Frames(61);
    engine::Time::SetTimeScale(1.0f);
    EXPECT_EQ(answers, std::vector<engine::DependencyStatus>{engine::DependencyStatus::UnavailableMissing});
}

// One fetch outcome: how the fetch call ends and what the last-fetch information says.
struct OutcomeCase {
    RemoteConfigOutcome outcome;
    std::optional<FetchOutcome> fetch; // none: never completes
    engine::LastFetchStatus status;
    // Compared only when the status is Failure; the other rows carry Error as a filler.
    engine::FetchFailureReason reason;
    // False when asking for the last-fetch information must itself give an error.
    bool infoReads;
};

TEST_F(StandInTest, EachSimulatedOutcomeEndsTheFetchAsItSays) {
    LoopbackServer server([](httplib::Server& s) {
        s.Get("/doc",
              [](const httplib::Request&, httplib::Response& r) { r.set_content(DOCUMENT, "application/json"); });
    });
    using S = engine::LastFetchStatus;
    using R = engine::FetchFailureReason;
    // The end of the call and the stored status are separate things. Pending and Throws end the
    // call as succeeded although the status never becomes Success, so a caller has to look at
    // both.
    const std::vector<OutcomeCase> cases = {
        {RemoteConfigOutcome::Success, FetchOutcome::Succeeded, S::Success, R::Error, true},
        {RemoteConfigOutcome::Invalid, FetchOutcome::Failed, S::Failure, R::Invalid, true},
        {RemoteConfigOutcome::Throttled, FetchOutcome::Failed, S::Failure, R::Throttled, true},
        {RemoteConfigOutcome::Error, FetchOutcome::Failed, S::Failure, R::Error, true},
        {RemoteConfigOutcome::Pending, FetchOutcome::Succeeded, S::Pending, R::Error, true},
        {RemoteConfigOutcome::Throws, FetchOutcome::Succeeded, S::Pending, R::Error, false},
        {RemoteConfigOutcome::Never, std::nullopt, S::Pending, R::Error, true},
    };
    for (const OutcomeCase& c : cases) {
        SCOPED_TRACE(std::string(engine::RemoteConfigOutcomeName(c.outcome)));
        auto remote = RemoteConfig(c.outcome, server.Url("/doc"));
        std::vector<FetchOutcome> ended;
        remote->Fetch(0, [&](FetchOutcome o) { ended.push_back(o); });
        EXPECT_TRUE(ended.empty()) << "never inside the call";
        if (c.fetch) {
            FramesUntil([&] { return !ended.empty(); });
            ASSERT_EQ(ended, std::vector<FetchOutcome>{*c.fetch});
        } else {
            // There is no end to wait for, so time is moved on by two seconds instead and nothing
            // may have arrived.
            world.Step(2.0f);
            EXPECT_TRUE(ended.empty());
        }
        world.Frames(5);
        EXPECT_EQ(ended.size(), c.fetch ? 1u : 0u) << "a fetch ends once";
        const auto info = remote->LastFetchInfo();
        ASSERT_EQ(info.ok(), c.infoReads);
        // In the Throws case the value getters fail as well, and the information has no value to
        // read, so the remaining checks are skipped.
        if (!info.ok()) {
            EXPECT_NE(info.error().find("failed while read"), std::string::npos);
            EXPECT_FALSE(remote->GetDouble("timeDoubleSpeed").ok());
            EXPECT_FALSE(remote->GetString("privacy_policy").ok());
            continue;
        }
        EXPECT_EQ(info.value().status, c.status);
        if (c.status == S::Failure) {
            EXPECT_EQ(info.value().reason, c.reason);
        }
        // The end of throttling is the fixed clock plus 90 seconds in milliseconds,
        // 1'700'000'090'000. The other outcomes leave it at 0.
        EXPECT_EQ(info.value().throttledEndTimeMs, c.reason == R::Throttled ? NOW_MS + 90'000 : 0);
        // Only a successful fetch records its time.
        EXPECT_EQ(info.value().fetchTimeMs, c.status == S::Success ? NOW_MS : 0);
    }
}

TEST_F(StandInTest, ActivatedValuesReadByKindAndUndefinedKeysFallBackToTheDefaults) {
    const auto file = dir.path() / "doc.json";
    std::ofstream(file) << DOCUMENT;
    auto remote = RemoteConfig(RemoteConfigOutcome::Success, "file://" + file.string());
    bool defaultsTaken = false;
    // percentReviveHP and term_of_service are not in the document, while timeDoubleSpeed is in
    // both with another number, so it shows which source a read came from.
    remote->SetDefaults({{"timeDoubleSpeed", 10.0}, {"percentReviveHP", 0.5}, {"term_of_service", std::string("t")}},
                        [&](bool ok) { defaultsTaken = ok; });
    EXPECT_FALSE(defaultsTaken);
    world.Frame();
    EXPECT_TRUE(defaultsTaken);

    EXPECT_DOUBLE_EQ(remote->GetDouble("timeDoubleSpeed").value(), 10.0) << "defaults before any fetch";
    bool fetched = false;
    remote->Fetch(0, [&](FetchOutcome o) { fetched = o == FetchOutcome::Succeeded; });
    FramesUntil([&] { return fetched; });
    ASSERT_TRUE(fetched);
    EXPECT_DOUBLE_EQ(remote->GetDouble("timeDoubleSpeed").value(), 10.0) << "fetched values wait for activation";

    std::optional<bool> activated;
    remote->Activate([&](bool changed) { activated = changed; });
    world.Frame();
    ASSERT_EQ(activated, true);
    // The value from the document, 12.5, now hides the default of 10.0.
    EXPECT_DOUBLE_EQ(remote->GetDouble("timeDoubleSpeed").value(), 12.5);
    EXPECT_EQ(remote->GetInt64("defaultMapId").value(), 2);
    EXPECT_EQ(remote->GetString("privacy_policy").value(), "https://example.com/p");
    EXPECT_TRUE(remote->GetBool("noAdsForYou").value());
    // A nested object is read as compact JSON text, without the space that the document has after
    // the colon.
    EXPECT_EQ(remote->GetString("record").value(), R"({"a":1})");
    EXPECT_DOUBLE_EQ(remote->GetDouble("percentReviveHP").value(), 0.5) << "a key the document lacks";
    EXPECT_EQ(remote->GetString("term_of_service").value(), "t");
    EXPECT_EQ(remote->GetString("gone").value(), "") << "null leaves a key undefined";
    // A key found in neither place reads as zero and is not an error.
    EXPECT_EQ(remote->GetDouble("nowhere").value(), 0.0);
    // A key that exists but cannot be converted is an error. It does not fall back to zero like an
    // unknown one.
    const auto refused = remote->GetDouble("colour");
    EXPECT_FALSE(refused.ok());
    EXPECT_EQ(refused.error(), "'#ff0000' is not a number");

    activated.reset();
    // The callback still comes when nothing has changed, with false as its answer.
    remote->Activate([&](bool changed) { activated = changed; });
    world.Frame();
    EXPECT_EQ(activated, false) << "nothing new to activate";
}

TEST_F(StandInTest, AnUnreadableOrMalformedDocumentFailsTheFetchWithReasonError) {
    LoopbackServer server([](httplib::Server& s) {
        s.Get("/array", [](const httplib::Request&, httplib::Response& r) { r.set_content("[1,2]", "text/plain"); });
        s.Get("/junk", [](const httplib::Request&, httplib::Response& r) { r.set_content("{\"a\":", "text/plain"); });
        s.Get("/huge", [](const httplib::Request&, httplib::Response& r) {
            // Well-formed JSON that is 8 bytes over the limit, the length of the wrapping around
            // the text, so only its size can make it fail.
            r.set_content("{\"a\":\"" + std::string(engine::RemoteConfigStandIn::MAX_DOCUMENT_BYTES, 'x') + "\"}",
                          "text/plain");
        });
    });
    // Five ways to fail: valid JSON that is not an object, JSON cut short, a path the server does
    // not know, a document that is too large and a file that does not exist.
    for (const std::string& url : {server.Url("/array"), server.Url("/junk"), server.Url("/absent"),
                                   server.Url("/huge"), std::string("file:///nowhere/doc.json")}) {
        SCOPED_TRACE(url);
        engine::LogCapture log;
        auto remote = RemoteConfig(RemoteConfigOutcome::Success, url);
        std::optional<FetchOutcome> ended;
        remote->Fetch(0, [&](FetchOutcome o) { ended = o; });
        FramesUntil([&] { return ended.has_value(); });
        EXPECT_EQ(ended, FetchOutcome::Failed);
        EXPECT_EQ(remote->LastFetchInfo().value().status, engine::LastFetchStatus::Failure);
        EXPECT_EQ(remote->LastFetchInfo().value().reason, engine::FetchFailureReason::Error);
        // One warning per failed fetch, neither silence nor a repeat.
        EXPECT_EQ(log.Count(engine::LogLevel::Warning, "remote configuration"), 1);
    }
}

TEST_F(StandInTest, TheFetchWaitsItsDelayInRealTime) {
    const auto file = dir.path() / "doc.json";
    std::ofstream(file) << DOCUMENT;
    auto remote = RemoteConfig(RemoteConfigOutcome::Error, "file://" + file.string(), 2.0);
    bool ended = false;
    engine::Time::SetTimeScale(0.0f);
    remote->Fetch(0, [&](FetchOutcome) { ended = true; });
    // Two seconds are 120 frames. After 119 the fetch must be open, and after 121 it must have
    // ended, which leaves one frame to spare.
    world.Frames(119);
    EXPECT_FALSE(ended);
    world.Frames(2);
    engine::Time::SetTimeScale(1.0f);
    EXPECT_TRUE(ended);
}

TEST_F(StandInTest, AStandInDestroyedMidFetchCallsNothingBack) {
    SilentServer silent;
    int called = 0;
    {
        auto remote = RemoteConfig(RemoteConfigOutcome::Success, silent.Url("/doc"), 0.5);
        remote->Fetch(0, [&](FetchOutcome) { ++called; });
        // Ten frames are about 0.17 seconds, so the object is destroyed while its delay of half a
        // second is still running.
        world.Frames(10);
    }
    // Goes past the end of the delay, when a call left in the timer would run on the destroyed
    // object.
    world.Step(1.0f);
    EXPECT_EQ(called, 0);
    EXPECT_EQ(timer.pending(), 0u);
}

TEST(RemoteDocumentTest, DocumentValuesKeepTheirJsonKinds) {
    const auto values = engine::RemoteConfigStandIn::ParseDocument(
        R"({"t": "x", "i": -3, "u": 18446744073709551615, "d": 0.25, "b": false, "a": [1, "2"], "n": null})");
    ASSERT_TRUE(values.ok());
    // The key n is missing because null values are dropped. The number u is above the signed
    // 64-bit range and becomes a double, and the array becomes compact text.
    const engine::RemoteValueList expected = {{"t", std::string("x")},
                                              {"i", std::int64_t{-3}},
                                              {"u", 18446744073709551615.0},
                                              {"d", 0.25},
                                              {"b", false},
                                              {"a", std::string(R"([1,"2"])")}};
    EXPECT_EQ(values.value(), expected);
}

TEST(RemoteDocumentTest, MutatedDocumentsNeverCrashTheReaderOrTheConversions) {
    // A seeded mutation run: flips, inserts and deletes bytes of a valid document.
    const std::string seed = DOCUMENT;
    // The fixed start makes each run produce the same mutants, so a failure can be repeated.
    std::uint64_t state = 12345;
    auto next = [&state] {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        // The shift keeps the upper 31 bits, as the low bits of such a generator repeat in short
        // cycles.
        return static_cast<std::uint32_t>(state >> 33);
    };
    constexpr int RUNS = 100'000;
    int objects = 0;
    for (int run = 0; run < RUNS; ++run) {
        std::string text = seed;
        const int edits = 1 + static_cast<int>(next() % 8);
        // Deletions can use up the text, and the remainder by its size below would then divide by
        // zero.
        for (int e = 0; e < edits && !text.empty(); ++e) {
            const std::size_t at = next() % text.size();
            switch (next() % 3) {
            case 0:
                // Any byte can result, including ones that are not valid UTF-8.
                text[at] = static_cast<char>(next() & 0xff);
                break;
            case 1:
                // The 15 characters are ones with a meaning in JSON, which reach more of the
                // parser's branches than random bytes would.
                text.insert(at, 1, "{}[]\",:0e-.\\tnu"[next() % 15]);
                break;
            default:
                text.erase(at, 1);
                break;
            }
        }
        const auto values = engine::RemoteConfigStandIn::ParseDocument(text);
        // A refusal is a correct answer here. Only texts that still parse go on to the
        // conversions, whose results are dropped because the test is about crashes.
        if (!values.ok()) {
            continue;
        }
        ++objects;
        for (const auto& [key, value] : values.value()) {
            (void)engine::RemoteValueAsText(value);
            (void)engine::RemoteValueAsDouble(value);
            (void)engine::RemoteValueAsInt64(value);
            (void)engine::RemoteValueAsBool(value);
        }
    }
    RecordProperty("documents", objects);
    // The run means something only if many mutants still were documents.
    EXPECT_GT(objects, RUNS / 50);
}

class AnalyticsStandInTest : public testing::Test {
protected:
    // The observer outlives a test unless removed, and it refers to local variables of the test
    // that are gone by then.
    ~AnalyticsStandInTest() override { engine::Trace::SetObserver(nullptr); }
    std::vector<nlohmann::json> Lines(const std::filesystem::path& file) {
        std::vector<nlohmann::json> lines;
        std::ifstream in(file);
        for (std::string line; std::getline(in, line);) {
            // Each line has to be a complete document by itself; parse throws on anything else and
            // fails the test.
            lines.push_back(nlohmann::json::parse(line));
        }
        return lines;
    }
    TestWorld world;
    TempDir dir;
};

TEST_F(AnalyticsStandInTest, EachEventIsOneTypedLineInTheFileAndAnAnalyticsTraceEvent) {
    std::vector<nlohmann::json> traced;
    engine::Trace::SetObserver([&](const nlohmann::json& e) {
        if (e["type"] == "analytics") {
            traced.push_back(e);
        }
    });
    const auto file = dir.path() / "data" / "analytics.jsonl";
    {
        engine::AnalyticsStandIn analytics(file);
        world.Step(1.0f);
        analytics.LogEvent("log_score", {{"score", std::int64_t{14}}});
        analytics.LogEvent("loading_remote_failed", {{"reason", std::string("Throttled")}, {"ratio", 0.5}});
        analytics.LogEvent("show_inter_ads_", {});
        // A name with an invalid UTF-8 byte and a value that JSON cannot express. The event must
        // still give one line, with null in place of the number.
        analytics.LogEvent("odd \xff name", {{"nan", std::nan("")}});
    }
    {
        // A second run on the same folder adds to the file.
        engine::AnalyticsStandIn analytics(file);
        analytics.LogEvent("Call end loaded", {});
    }
    const auto lines = Lines(file);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0]["name"], "log_score");
    EXPECT_EQ(lines[0]["params"], nlohmann::json::parse(R"([{"name": "score", "int": 14}])"));
    // The comparison above would also accept 14.0, since the JSON library compares numbers by
    // value, so the stored kind is checked separately.
    EXPECT_TRUE(lines[0]["params"][0]["int"].is_number_integer());
    // No frame has run since the events were logged, so the real time now is still the time of the
    // event.
    EXPECT_NEAR(lines[0]["t"].get<double>(), engine::Time::realtime(), 0.02);
    EXPECT_EQ(lines[1]["params"],
              nlohmann::json::parse(R"([{"name": "reason", "text": "Throttled"}, {"name": "ratio", "double": 0.5}])"));
    EXPECT_TRUE(lines[1]["params"][1]["double"].is_number_float());
    EXPECT_EQ(lines[2]["name"], "show_inter_ads_");
    EXPECT_EQ(lines[2]["params"], nlohmann::json::array());
    EXPECT_TRUE(lines[3]["params"][0]["double"].is_null());
    EXPECT_EQ(lines[4]["name"], "Call end loaded");

    ASSERT_EQ(traced.size(), 5u);
    EXPECT_EQ(traced[1]["name"], "loading_remote_failed");
    // File and trace must describe the parameters in the same form.
    EXPECT_EQ(traced[1]["params"], lines[1]["params"]);
}

TEST_F(AnalyticsStandInTest, AFileThatCannotBeWrittenIsLoggedOnceAndEventsStillReachTheTrace) {
    // A plain file takes the place of the folder, so nothing can be created below it.
    std::ofstream(dir.path() / "blocker") << "a file where the folder should be";
    int traced = 0;
    engine::Trace::SetObserver([&](const nlohmann::json& e) { traced += e["type"] == "analytics"; });
    engine::LogCapture log;
    engine::AnalyticsStandIn analytics(dir.path() / "blocker" / "analytics.jsonl");
    analytics.LogEvent("click_play", {});
    analytics.LogEvent("click_play", {});
    // Two events fail to be written but only one error is logged, so a broken path does not flood
    // the log.
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "analytics"), 1);
    EXPECT_EQ(traced, 2);
}

} // namespace
