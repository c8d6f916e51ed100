/*
 * Runs a real CurlHttpClient against loopback servers, local files and requests it must refuse,
 * and checks what each completion carries and when it runs. Get starts a request; its completion
 * goes through the MainThreadQueue and runs only when the test drains that queue, which most tests
 * do through Await. The replies come from a cpp-httplib server set up by Routes, or from a
 * SilentServer that leaves the request hanging. Results are gathered in order of completion,
 * without a lock, because the callbacks run on the draining thread.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <map>
#include <optional>
#include <thread>

#include "engine/core/MainThreadQueue.h"
#include "engine/services/CurlHttpClient.h"
#include "support/LoopbackServer.h"
#include "support/TempDir.h"

namespace {

using namespace std::chrono_literals;

// Short limits, so the failing cases end quickly. A loaded machine can drop a loopback connection
// attempt when the server's backlog is full; the retry comes a second later, within the connect time-out.
engine::HttpOptions Quick() {
    engine::HttpOptions o;
    o.connectTimeoutSeconds = 5.0;
    o.totalTimeoutSeconds = 0.3;
    // Tied to the routes below: 1000 bytes must pass, 2000 must fail, and the expected error text
    // quotes the number.
    o.maxBodyBytes = 1000;
    return o;
}

void Routes(httplib::Server& s) {
    s.Get("/ok", [](const httplib::Request&, httplib::Response& r) { r.set_content("hello", "text/plain"); });
    s.Get("/missing", [](const httplib::Request&, httplib::Response& r) {
        r.status = 404;
        r.set_content("no such page", "text/plain");
    });
    s.Get("/big",
          [](const httplib::Request&, httplib::Response& r) { r.set_content(std::string(2000, 'b'), "text/plain"); });
    s.Get("/exactly-limit",
          [](const httplib::Request&, httplib::Response& r) { r.set_content(std::string(1000, 'e'), "text/plain"); });
    // No length announced: the limit must hold while the body streams.
    s.Get("/big-stream", [](const httplib::Request&, httplib::Response& r) {
        // The provider is called again until done(), with offset counting the bytes written before
        // this call. At 300 bytes a call the fourth chunk passes the client's limit of 1000. Left
        // alone, the stream would end after the call at offset 10200, with 10500 bytes sent.
        r.set_chunked_content_provider("text/plain", [](std::size_t offset, httplib::DataSink& sink) {
            const std::string chunk(300, 's');
            sink.write(chunk.data(), chunk.size());
            if (offset > 10000) {
                sink.done();
            }
            return true;
        });
    });
    // A byte every 50 ms for up to 5 s: only the total time-out ends it in time.
    s.Get("/slow", [](const httplib::Request&, httplib::Response& r) {
        r.set_chunked_content_provider("text/plain", [](std::size_t offset, httplib::DataSink& sink) {
            std::this_thread::sleep_for(50ms);
            // One byte goes out per call, so offset also counts the 50 ms steps. The writable
            // check ends the stream soon after the client has hung up, instead of running on for
            // the full 5 s.
            if (!sink.is_writable() || offset >= 100) {
                sink.done();
                return true;
            }
            sink.write("x", 1);
            return true;
        });
    });
    s.Get("/moved", [](const httplib::Request&, httplib::Response& r) { r.set_redirect("/ok"); });
    // The counterpart of /moved: a redirect to another http address is followed, one to a file URL
    // is not, and the result then fails with the redirect's own status, 302.
    s.Get("/to-file", [](const httplib::Request&, httplib::Response& r) { r.set_redirect("file:///etc/hostname"); });
}

class CurlHttpClientTest : public testing::Test {
protected:
    // Drains the queue until `count` completions arrived (a generous bound keeps a broken client
    // from hanging the suite).
    void Await(std::size_t count) {
        // The steady clock keeps the bound right even if the system time is changed during the
        // run.
        const auto giveUp = std::chrono::steady_clock::now() + 10s;
        while (results.size() < count && std::chrono::steady_clock::now() < giveUp) {
            queue.Drain();
            std::this_thread::sleep_for(1ms);
        }
        // Equality, not "at least", so a surplus completion fails the test too.
        ASSERT_EQ(results.size(), count);
    }
    void Get(const std::string& url, engine::HttpOptions options = Quick()) {
        client.Get(url, options, [this](engine::HttpResult r) {
            EXPECT_EQ(std::this_thread::get_id(), mainThread) << "a completion ran off the main thread";
            results.push_back(std::move(r));
        });
    }

    // Declared before the client, which posts to it: members are destroyed in reverse order, so
    // the client goes while its queue still exists.
    engine::MainThreadQueue queue;
    engine::CurlHttpClient client{queue};
    std::vector<engine::HttpResult> results;
    std::thread::id mainThread = std::this_thread::get_id();
};

struct Case {
    const char* path;
    bool ok;
    // Null skips the body comparison, for replies that are checked by size or by error instead.
    const char* body;  // expected body when ok
    const char* error; // a fragment of the error otherwise
    long status;       // -1: either (a time-out may come before or after the headers)
    // Wide enough for a retried connection; only the row that must time out lowers it.
    double totalTimeout = 5.0;
};

TEST_F(CurlHttpClientTest, EachKindOfReplyGivesItsBodyOrAClearError) {
    LoopbackServer server(Routes);
    // Rows 2 and 3 are looked up by index at the end of the test, so new rows belong after the
    // existing ones.
    const std::vector<Case> cases = {
        {"/ok", true, "hello", "", 200},
        {"/moved", true, "hello", "", 200},
        {"/exactly-limit", true, nullptr, "", 200},
        {"/missing", false, nullptr, "HTTP 404", 404},
        {"/big", false, nullptr, "body larger than 1000 bytes", 200},
        {"/big-stream", false, nullptr, "body larger than 1000 bytes", 200},
        {"/slow", false, nullptr, "timed out", -1, 0.3},
        {"/to-file", false, nullptr, "", 302},
    };
    // All at once: completions come back in any order, each carries its case.
    std::map<std::size_t, engine::HttpResult> byCase;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        engine::HttpOptions options = Quick();
        options.totalTimeoutSeconds = cases[i].totalTimeout;
        // The index is captured by value because the loop has moved on by the time the completion
        // runs. The result is copied into the map before it is moved into the list; the other
        // order would store an emptied result.
        client.Get(server.Url(cases[i].path), options, [&, i](engine::HttpResult r) {
            byCase[i] = r;
            results.push_back(std::move(r));
        });
    }
    Await(cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.path);
        const engine::HttpResult& r = byCase.at(i);
        EXPECT_EQ(r.ok(), c.ok) << r.error;
        if (c.status >= 0) {
            EXPECT_EQ(r.status, c.status) << r.error;
        }
        if (c.ok && c.body) {
            EXPECT_EQ(r.body, c.body);
        }
        if (!c.ok) {
            EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
        }
    }
    EXPECT_EQ(byCase.at(3).body, "no such page") << "an error status keeps the server's page";
    // The limit is inclusive: a body of exactly 1000 bytes arrives whole.
    EXPECT_EQ(byCase.at(2).body.size(), 1000u);
}

TEST_F(CurlHttpClientTest, AServerThatNeverAnswersEndsAtTheTotalTimeOut) {
    SilentServer silent;
    Get(silent.Url("/remote_config.json"));
    Await(1);
    EXPECT_FALSE(results[0].ok());
    EXPECT_NE(results[0].error.find("timed out"), std::string::npos) << results[0].error;
    // No status line ever came, so the status stays 0, unlike /slow, which may fail after its
    // headers arrived.
    EXPECT_EQ(results[0].status, 0);
}

TEST_F(CurlHttpClientTest, AHangingRequestHoldsUpNoOther) {
    SilentServer silent;
    LoopbackServer server(Routes);
    engine::HttpOptions patient = Quick();
    // Longer than Await's 10 s bound, so if requests ran one after the other, Await would give up
    // before the second got its turn.
    patient.totalTimeoutSeconds = 30.0;
    Get(silent.Url("/hangs"), patient);
    Get(server.Url("/ok"));
    Await(1);
    EXPECT_EQ(results[0].body, "hello");
}

TEST_F(CurlHttpClientTest, NothingCompletesBeforeTheMainThreadDrainsTheQueue) {
    LoopbackServer server(Routes);
    Get(server.Url("/ok"));
    const auto giveUp = std::chrono::steady_clock::now() + 10s;
    // Waits until a completion is queued but does not drain, so the empty result list below shows
    // that the queue holds it back. The second drain then shows that it was taken out when it ran.
    while (queue.empty() && std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_TRUE(results.empty());
    queue.Drain();
    ASSERT_EQ(results.size(), 1u);
    queue.Drain();
    EXPECT_EQ(results.size(), 1u) << "a completion ran twice";
}

TEST_F(CurlHttpClientTest, FileUrlsReadTheFileAndAMissingFileIsAnError) {
    TempDir dir;
    const auto file = dir.path() / "remote_config.json";
    std::ofstream(file) << R"({"timeDoubleSpeed": 12})";
    Get("file://" + file.string());
    Await(1);
    EXPECT_TRUE(results[0].ok()) << results[0].error;
    EXPECT_EQ(results[0].body, R"({"timeDoubleSpeed": 12})");
    // Await counts the whole list, so without clearing it the second wait would return at once
    // with the first file's result.
    results.clear();
    Get("file://" + (dir.path() / "absent.json").string());
    Await(1);
    EXPECT_FALSE(results[0].ok());
    EXPECT_FALSE(results[0].error.empty());
}

// In all three cases Get returns normally and the failure arrives as a completion with an error
// text, so a caller needs only one error path.
TEST_F(CurlHttpClientTest, BadUrlsAndBadOptionsAreRefusedThroughTheCompletion) {
    engine::HttpOptions noLimit = Quick();
    noLimit.maxBodyBytes = 0;
    Get("", Quick());
    Get("gopher://127.0.0.1/", Quick());
    Get("http://127.0.0.1:1/", noLimit);
    Await(3);
    for (const auto& r : results) {
        EXPECT_FALSE(r.ok());
        EXPECT_FALSE(r.error.empty());
    }
}

TEST(CurlHttpClientShutdownTest, DestroyingTheClientCancelsWhatIsInFlightWithoutCallingBack) {
    SilentServer silent;
    engine::MainThreadQueue queue;
    int called = 0;
    {
        // The inner block ends the client's life while the queue lives on. The 60 s limit rules
        // out a time-out as the end of the request, and the short sleep gives it time to get under
        // way. A completion posted during destruction would run in the drain below and raise the
        // counter.
        engine::CurlHttpClient client(queue);
        engine::HttpOptions patient;
        patient.totalTimeoutSeconds = 60.0;
        client.Get(silent.Url("/hangs"), patient, [&](engine::HttpResult) { ++called; });
        std::this_thread::sleep_for(20ms);
    }
    queue.Drain();
    EXPECT_EQ(called, 0);
    EXPECT_TRUE(queue.empty());
}

} // namespace
