// The cloud fallback against a real HTTP server on the loopback interface, through the libcurl client.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "engine/core/Log.h"
#include "engine/services/CurlHttpClient.h"
#include "engine/services/fakes/FakeAnalyticsService.h"
#include "engine/services/fakes/FakeDependencyCheck.h"
#include "engine/services/fakes/FakeRemoteConfigService.h"
#include "game/services/RemoteConfigSDK.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/ServiceWorld.h"
#include "tests/support/TempDir.h"

using engine::LogLevel;
using Quessa::Drovik::SDKs::RemoteCfg::RemoteConfigSDK;

namespace {

// Each value differs from its default, which is 10, 0.5 and 0 in turn, so a merged record cannot
// be mistaken for an untouched one.
constexpr const char* DOCUMENT = R"({"timeDoubleSpeed": 14, "percentReviveHP": 0.4, "defaultMapId": 2})";

// The service's fetch never answers, so loading can only end by the cloud route.
class CloudLoader {
public:
    // The order matters: the store is shared before the services exist, and the HTTP client and
    // the fakes are installed before CreateServiceObjects, after which remote() has an instance to
    // return.
    explicit CloudLoader(std::string url) {
        ServiceWorld::Reset();
        engine::SettingsStore::SetShared(&store);
        engine::DeploymentSettings deployment;
        deployment.cloudStorageRemoteConfigUrl = std::move(url);
        services = std::make_unique<engine::Services>(world.engine, deployment);
        services->SetHttp(std::make_unique<engine::CurlHttpClient>(world.engine.mainThread()));
        auto check = std::make_unique<engine::FakeDependencyCheck>(world.engine.mainThread());
        check->Reply(engine::DependencyStatus::Available);
        services->SetDependencyCheck(std::move(check));
        auto remote = std::make_unique<engine::FakeRemoteConfigService>(world.engine.mainThread());
        // No fetch outcome is passed, so the fetch stays open.
        remote->AutoComplete(true);
        services->SetRemoteConfig(std::move(remote));
        auto events = std::make_unique<engine::FakeAnalyticsService>();
        // Taken before ownership moves to services, so the pointer is good only until services is
        // reset.
        analytics = events.get();
        services->SetAnalytics(std::move(events));
        CreateServiceObjects();
    }
    ~CloudLoader() {
        // The services go first, while the world and the store they work with are still alive. The
        // shared store pointer is then cleared before the store is destroyed along with the other
        // members.
        services.reset();
        ServiceWorld::Reset();
        engine::SettingsStore::SetShared(nullptr);
    }

    // Dereferences the instance unchecked, so call it only while the service objects exist.
    RemoteConfigSDK& remote() { return *RemoteConfigSDK::instance(); }

    // Frames until loading ends, waiting for the worker thread in between; false after a generous
    // wall-clock limit (a hang, not a speed goal).
    bool RunUntilLoaded() {
        // The limit is on the steady clock rather than on game time, because the download runs in
        // real time on another thread however many frames pass meanwhile.
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < limit) {
            world.Frame();
            if (remote().loaded) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
    // A load reports its outcome last, so this name tells how loading ended. It is empty when
    // nothing has been sent.
    std::string LastEvent() const { return analytics->events().empty() ? "" : analytics->events().back().name; }

    engine::SettingsStore store;
    TestWorld world;
    std::unique_ptr<engine::Services> services;
    engine::FakeAnalyticsService* analytics = nullptr;
};

} // namespace

TEST(RemoteConfigLoopback, AfterFiveSecondsWithoutAnAnswerTheCloudFileIsDownloadedAndMerged) {
    // Atomic because the handler runs on a thread of the server while the test reads the count.
    std::atomic<int> hits = 0;
    LoopbackServer server([&](httplib::Server& s) {
        s.Get("/remote.json", [&](const httplib::Request&, httplib::Response& r) {
            ++hits;
            r.set_content(DOCUMENT, "application/json");
        });
    });
    CloudLoader l(server.Url("/remote.json"));
    // Stops 0.1 seconds short of the five-second limit, so no request may have reached the server
    // yet.
    l.world.Step(4.9f);
    EXPECT_EQ(hits, 0);
    EXPECT_FALSE(l.remote().loaded);
    ASSERT_TRUE(l.RunUntilLoaded());
    EXPECT_EQ(hits, 1);
    EXPECT_GT(engine::Time::realtime(), 5.0);
    EXPECT_EQ(l.remote().remoteConfigData.timeDoubleSpeed, 14.0f);
    EXPECT_EQ(l.remote().remoteConfigData.percentReviveHP, 0.4f);
    EXPECT_EQ(l.remote().remoteConfigData.defaultMapId, 2);
    EXPECT_EQ(l.LastEvent(), "load_remote_from_cloud_storage_success");
}

TEST(RemoteConfigLoopback, EveryWayTheDownloadCanGoWrongStillEndsLoadingWithTheDefaults) {
    const struct {
        const char* name;
        const char* path;
        // Left null, no route is registered, and the server itself answers 404.
        std::function<void(const httplib::Request&, httplib::Response&)> handler;
        // Seconds for the whole download. The slow row allows 0.5 against a handler that sleeps
        // 1.5, so it must run out; the other rows get 10, enough to fail for their own reason.
        double totalTimeout;
        // Text the logged error must contain; when it is empty, only the number of errors is
        // checked.
        const char* errorFragment;
    } cases[] = {
        {"404", "/missing.json", nullptr, 10.0, "404"},
        {"not a JSON object", "/array.json",
         [](const httplib::Request&, httplib::Response& r) { r.set_content("[1,2,3]", "application/json"); }, 10.0,
         "expected a JSON object"},
        {"over the size limit", "/big.json",
         [](const httplib::Request&, httplib::Response& r) {
             // The padding is well-formed JSON, so its size is the only ground for refusing it.
             r.set_content("{\"pad\":\"" + std::string(200000, 'x') + "\"}", "application/json");
         },
         10.0, ""},
        {"slower than the time-out", "/slow.json",
         [](const httplib::Request&, httplib::Response& r) {
             std::this_thread::sleep_for(std::chrono::milliseconds(1500));
             r.set_content(DOCUMENT, "application/json");
         },
         0.5, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LoopbackServer server([&](httplib::Server& s) {
            if (c.handler) {
                s.Get(c.path, c.handler);
            }
        });
        engine::LogCapture log;
        CloudLoader l(server.Url(c.path));
        // Set before the first frame runs, and so well before the download starts.
        l.remote().cloudOptions.totalTimeoutSeconds = c.totalTimeout;
        ASSERT_TRUE(l.RunUntilLoaded());
        EXPECT_EQ(l.LastEvent(), "load_remote_from_cloud_storage_failed");
        EXPECT_EQ(log.Count(LogLevel::Error, "Error .. "), 1);
        if (c.errorFragment[0]) {
            EXPECT_EQ(log.Count(LogLevel::Error, c.errorFragment), 1);
        }
        // Compared with a new record instead of a literal, so the check follows a changed default.
        // In the slow row, a late answer that was merged would show up as 14.
        EXPECT_EQ(l.remote().remoteConfigData.timeDoubleSpeed, RemoteConfigData{}.timeDoubleSpeed);
    }
}

TEST(RemoteConfigLoopback, ASlowBodyStillArrives) {
    LoopbackServer server([](httplib::Server& s) {
        s.Get("/slow.json", [](const httplib::Request&, httplib::Response& r) {
            // The time-out keeps its default in this test, and a delay of 300 ms has to fit within
            // it.
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            r.set_content(DOCUMENT, "application/json");
        });
    });
    CloudLoader l(server.Url("/slow.json"));
    ASSERT_TRUE(l.RunUntilLoaded());
    EXPECT_EQ(l.remote().remoteConfigData.timeDoubleSpeed, 14.0f);
}

TEST(RemoteConfigLoopback, ACloudServerThatNeverAnswersEndsLoadingByTheDownloadsTimeOut) {
    SilentServer server;
    engine::LogCapture log;
    CloudLoader l(server.Url("/remote.json"));
    // Since no reply ever comes, this limit is what ends the load, and the short value keeps the
    // test quick.
    l.remote().cloudOptions.totalTimeoutSeconds = 0.5;
    ASSERT_TRUE(l.RunUntilLoaded());
    EXPECT_EQ(l.LastEvent(), "load_remote_from_cloud_storage_failed");
    int timeouts = 0;
    for (const auto& e : l.analytics->events()) {
        // The comparison adds 0 or 1. The service's own time-out must be reported once, and the
        // download running out of time later must not add a second report.
        timeouts += e.name == "remote_fetch_timeout";
    }
    EXPECT_EQ(timeouts, 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "Error .. "), 1);
}

TEST(RemoteConfigLoopback, AnExportedFileServesAsTheCloudFileAndGivesBackTheSameValues) {
    TempDir dir;
    RemoteConfigData exported;
    {
        // With no address to download from, this loader only provides a live record to export, and
        // its loading is never run to the end.
        CloudLoader first("");
        first.world.Frame();
        RemoteConfigData& live = first.remote().remoteConfigData;
        // These values strain the text form: 7.7 and 0.123456 have no exact binary form, and the
        // link further down contains quotes that JSON has to escape.
        live.timeDoubleSpeed = 7.7f;
        live.percentRecoverHealth = 0.123456f;
        live.minTimeBetweenShowInterAds = 45.5f;
        live.defaultMapId = 1;
        live.term_of_service = "https://example.org/t?q=\"x\"";
        first.remote().exportFolder = dir.path();
        ASSERT_TRUE(first.remote().ExportToJsonForLinux());
        // A copy, because live refers into an object that goes away with first at the closing
        // brace.
        exported = live;
    }
    // The exported file is read back through a file URL by the same libcurl client. The second
    // loader has a store of its own, so the values can reach it only through that file.
    CloudLoader second("file://" + (dir.path() / "LinuxRemoteConfig.txt").string());
    ASSERT_TRUE(second.RunUntilLoaded());
    EXPECT_EQ(second.LastEvent(), "load_remote_from_cloud_storage_success");
    // Going through the field list covers a field added later without changing this test.
    for (const auto& field : RemoteConfigData::Fields()) {
        EXPECT_EQ(field.get(second.remote().remoteConfigData), field.get(exported)) << field.name;
    }
}
