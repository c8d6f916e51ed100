#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/MainThreadQueue.h"
#include "engine/services/CurlHttpClient.h"
#include "tests/support/TempDir.h"

// A headless run repeats exactly only when a local file's completion arrives on a known frame:
// it is ready at the first drain after the request, never inside the call.
TEST(CurlHttpClientFile, AFileCompletesAtTheNextDrain) {
    TempDir dir;
    std::ofstream(dir.path() / "remote.json") << R"({"timeDoubleSpeed": 12})";
    engine::MainThreadQueue queue;
    engine::CurlHttpClient client(queue);
    std::vector<engine::HttpResult> results;
    for (const char* name : {"remote.json", "absent.json"}) {
        client.Get("file://" + (dir.path() / name).string(), {},
                   [&](engine::HttpResult r) { results.push_back(std::move(r)); });
    }
    EXPECT_TRUE(results.empty());
    queue.Drain();
    ASSERT_EQ(results.size(), 2u);
    EXPECT_TRUE(results[0].ok()) << results[0].error;
    EXPECT_EQ(results[0].body, R"({"timeDoubleSpeed": 12})");
    EXPECT_FALSE(results[1].ok());
}
