/*
 * Saves desktop settings to a store file and reads them back, then checks that a stored value of
 * the wrong type or range gives way to its default. The first test opens two stores in turn on one
 * path; the second spoils one key at a time and counts the warnings.
 */
#include <cmath>
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/platform/desktop/DesktopSettings.h"
#include "engine/store/SettingsStore.h"
#include "support/TempDir.h"

using namespace engine;

TEST(DesktopSettingsTest, RoundTripsThroughTheStoreFile) {
    TempDir dir;
    const auto file = dir.path() / "settings.db";
    // 0.75 is an accepted scale but not the default 1.0, so a reload that fell back to the
    // defaults would not pass.
    const DesktopSettings changed{true, false, 0.75f};
    {
        SettingsStore store(file);
        EXPECT_EQ(DesktopSettings::Load(store), DesktopSettings{}) << "an empty store gives the defaults";
        changed.Save(store);
        EXPECT_FALSE(store.hasPendingChanges()) << "saved to disk";
    }
    // The first store is gone by now, so the values must come from the file.
    SettingsStore reopened(file);
    EXPECT_EQ(DesktopSettings::Load(reopened), changed);
}

TEST(DesktopSettingsTest, BadStoredValuesFallBackToTheirDefaultsWithAWarning) {
    struct Case {
        const char* what;
        void (*store)(SettingsStore&);
    };
    const Case cases[] = {
        {"fullscreen out of range", [](SettingsStore& s) { s.SetInt("window.fullscreen", 2); }},
        {"vsync as text", [](SettingsStore& s) { s.SetString("window.vsync", "yes"); }},
        {"scale too small", [](SettingsStore& s) { s.SetFloat("window.resolutionScale", 0.25f); }},
        {"scale too large", [](SettingsStore& s) { s.SetFloat("window.resolutionScale", 1.5f); }},
        {"scale not a number", [](SettingsStore& s) { s.SetFloat("window.resolutionScale", NAN); }},
        {"scale as an int", [](SettingsStore& s) { s.SetInt("window.resolutionScale", 1); }},
    };
    Log::MuteStderr(true);
    for (const Case& c : cases) {
        SettingsStore store;
        // With the defaults under all three keys, the case's own value is the one bad entry and
        // exactly one warning is due.
        store.SetInt("window.fullscreen", 0);
        store.SetInt("window.vsync", 1);
        store.SetFloat("window.resolutionScale", 1.0f);
        c.store(store);
        LogCapture log;
        EXPECT_EQ(DesktopSettings::Load(store), DesktopSettings{}) << c.what;
        EXPECT_EQ(log.Count(LogLevel::Warning, "window."), 1) << c.what;
    }
    Log::MuteStderr(false);
}
