/*
 * Checks who receives a log line: live captures, the trace sink and stderr. The mute, the stderr
 * level and the sink are set through static calls and outlast a test, so each test puts back what
 * it changed. A sink that refers to a local must be removed before that local ends.
 */
#include "engine/core/Log.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

using namespace engine;

TEST(Log, CaptureRecordsLinesWithLevelsAndSinkSeesThem) {
    Log::MuteStderr(true);
    std::vector<std::string> traced;
    Log::SetTraceSink([&](LogLevel level, std::string_view text) {
        traced.push_back(std::string(LogLevelName(level)) + ":" + std::string(text));
    });
    LogCapture outer;
    {
        // Captures nest and do not take lines from each other: the warning reaches both, so outer
        // ends with three lines.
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

// A line is wanted when any listener would take it: stderr at or above its level and not muted,
// a live capture, or the trace sink at or above its minimum.
TEST(Log, WantsALineOnlyWhenSomeoneWouldTakeIt) {
    const struct {
        const char* what;
        bool stderrMuted;
        LogLevel stderrLevel;
        bool sink;
        LogLevel sinkMinimum;
        bool capture;
        bool info, warning;
    } cases[] = {
        {"nobody listens", true, LogLevel::Info, false, LogLevel::Info, false, false, false},
        {"stderr from warnings", false, LogLevel::Warning, false, LogLevel::Info, false, false, true},
        {"stderr from info", false, LogLevel::Info, false, LogLevel::Info, false, true, true},
        {"a muted stderr from info", true, LogLevel::Info, false, LogLevel::Info, false, false, false},
        {"the trace from warnings", true, LogLevel::Info, true, LogLevel::Warning, false, false, true},
        {"the trace from info", false, LogLevel::Error, true, LogLevel::Info, false, true, true},
        {"a capture", false, LogLevel::Error, false, LogLevel::Info, true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Log::MuteStderr(c.stderrMuted);
        Log::SetStderrLevel(c.stderrLevel);
        std::vector<std::string> traced;
        if (c.sink) {
            Log::SetTraceSink([&](LogLevel, std::string_view text) { traced.emplace_back(text); }, c.sinkMinimum);
        }
        // Optional, so that a capture is alive just in the rows that ask for one; its mere
        // existence makes each level wanted.
        std::optional<LogCapture> capture;
        if (c.capture) {
            capture.emplace();
        }
        EXPECT_EQ(Log::Wants(LogLevel::Info), c.info);
        EXPECT_EQ(Log::Wants(LogLevel::Warning), c.warning);
        // If warnings are wanted, errors must be too. Rows that want no warning claim nothing
        // here.
        EXPECT_TRUE(Log::Wants(LogLevel::Error) || !c.warning);
        Log::Info("an info line");
        Log::Warning("a warning line");
        if (c.sink) {
            // The sink gets exactly the lines from its minimum up.
            const std::vector<std::string> expected =
                c.sinkMinimum == LogLevel::Info ? std::vector<std::string>{"an info line", "a warning line"}
                                                : std::vector<std::string>{"a warning line"};
            EXPECT_EQ(traced, expected);
        }
        // The sink refers to traced, which ends with this round of the loop.
        Log::SetTraceSink(nullptr);
    }
    // The last row leaves stderr at Error, which would carry over into later tests.
    Log::SetStderrLevel(LogLevel::Info);
    Log::MuteStderr(false);
}
