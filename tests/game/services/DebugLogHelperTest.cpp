/*
 * Checks that the log helpers write prefixed lines in developer builds and nothing in release
 * builds, where NDEBUG is defined.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/services/DebugLogHelper.h"

TEST(DebugLogHelper, DeveloperBuildsPrefixTheLinesAndReleaseBuildsWriteNothing) {
    // Muting stderr keeps the console quiet; the LogCapture still receives the lines.
    engine::Log::MuteStderr(true);
    engine::LogCapture log;
    DebugLogHelper::VantaLog("Init remote config");
    DebugLogHelper::LogWithColor("tinted", "red");
    DebugLogHelper::LogOnlyInEditor("editor only");
    engine::Log::MuteStderr(false);
#ifdef NDEBUG
    EXPECT_TRUE(log.lines().empty());
#else
    ASSERT_EQ(log.lines().size(), 3u);
    EXPECT_EQ(log.lines()[0].text, "[vanta-script] Init remote config");
    EXPECT_EQ(log.lines()[0].level, engine::LogLevel::Info);
    EXPECT_EQ(log.lines()[1].text, "[vanta-script] <color=red>tinted</color>");
    EXPECT_EQ(log.lines()[2].text, "[vanta-script] editor only");
#endif
}
