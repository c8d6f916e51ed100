#include "engine/core/Log.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(Log, CaptureRecordsLinesWithLevelsAndSinkSeesThem) {
    Log::MuteStderr(true);
    std::vector<std::string> traced;
    Log::SetTraceSink([&](LogLevel level, std::string_view text) {
        traced.push_back(std::string(LogLevelName(level)) + ":" + std::string(text));
    });
    LogCapture outer;
    {
        LogCapture inner;
        Log::Warning("low stamina");
        EXPECT_EQ(inner.Count(LogLevel::Warning, "stamina"), 1);
    }
    Log::Error("broken file");
    Log::SetTraceSink(nullptr);
    Log::Info("after sink");
    EXPECT_EQ(outer.lines().size(), 3u);
    EXPECT_EQ(outer.Count(LogLevel::Error), 1);
    EXPECT_TRUE(outer.Contains("after sink"));
    EXPECT_EQ(traced, (std::vector<std::string>{"warning:low stamina", "error:broken file"}));
    Log::MuteStderr(false);
}
