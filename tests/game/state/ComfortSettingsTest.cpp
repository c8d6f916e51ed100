/*
 * Checks that comfort settings load with defaults from an empty store, lose only the damaged value
 * from a bad one, and are corrected and announced when changed. The fixture installs its own store
 * as the shared one, so the static Change and Current work on the same data that the tests read
 * directly through Load and GetInt.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "engine/core/Log.h"
#include "engine/store/SettingsStore.h"
#include "game/state/ComfortSettings.h"

namespace {

// Quiet logs, and the shared store the game uses for the test's life.
class ComfortSettingsTest : public ::testing::Test {
protected:
    // The store member is already built when this body runs, so its address can be handed out
    // here.
    ComfortSettingsTest() {
        engine::Log::MuteStderr(true);
        engine::SettingsStore::SetShared(&store);
    }
    // The body of a destructor runs before the members are destroyed, so the shared pointer is
    // cleared while the store still exists.
    ~ComfortSettingsTest() override {
        engine::SettingsStore::SetShared(nullptr);
        engine::Log::MuteStderr(false);
    }
    engine::SettingsStore store;
};

} // namespace

TEST_F(ComfortSettingsTest, AnEmptyStoreGivesTheDefaults) {
    EXPECT_EQ(ComfortSettings::Load(store), ComfortSettings{});
    const ComfortSettings d;
    EXPECT_EQ(d.fieldOfView, 60.0f) << "the first-person camera's own";
    EXPECT_EQ(d.lookSensitivity, 30.0f) << "the player's own";
    EXPECT_TRUE(d.headBob);
    EXPECT_EQ(d.noiseStrength, 1.0f);
}

TEST_F(ComfortSettingsTest, ABadStoredValueFallsBackToItsDefaultAlone) {
    // Each case damages one key with write and then uses defaulted to check that this setting came
    // back as its default.
    struct Case {
        const char* what;
        std::function<void(engine::SettingsStore&)> write;
        std::function<bool(const ComfortSettings&)> defaulted;
    };
    const Case cases[] = {
        {"field of view too wide", [](auto& s) { s.SetFloat(ComfortSettings::KEY_FIELD_OF_VIEW, 120.0f); },
         [](const ComfortSettings& c) { return c.fieldOfView == 60.0f; }},
        {"field of view as text", [](auto& s) { s.SetString(ComfortSettings::KEY_FIELD_OF_VIEW, "wide"); },
         [](const ComfortSettings& c) { return c.fieldOfView == 60.0f; }},
        {"sensitivity NaN", [](auto& s) { s.SetFloat(ComfortSettings::KEY_LOOK_SENSITIVITY, NAN); },
         [](const ComfortSettings& c) { return c.lookSensitivity == 30.0f; }},
        {"noise below 0", [](auto& s) { s.SetFloat(ComfortSettings::KEY_NOISE_STRENGTH, -0.5f); },
         [](const ComfortSettings& c) { return c.noiseStrength == 1.0f; }},
        {"head bob 2", [](auto& s) { s.SetInt(ComfortSettings::KEY_HEAD_BOB, 2); },
         [](const ComfortSettings& c) { return c.headBob; }},
        {"head bob as a float", [](auto& s) { s.SetFloat(ComfortSettings::KEY_HEAD_BOB, 0.0f); },
         [](const ComfortSettings& c) { return c.headBob; }},
    };
    for (const Case& c : cases) {
        // Starts each case from nothing, so a bad value from the case before can't linger.
        store.DeleteAll();
        // Every other setting stored and good: a bad one must not reset them.
        ComfortSettings good{55.0f, 75.0f, false, 0.25f};
        good.Save(store);
        // Must follow Save, which would otherwise overwrite the bad value with the good one.
        c.write(store);
        const ComfortSettings loaded = ComfortSettings::Load(store);
        EXPECT_TRUE(c.defaulted(loaded)) << c.what;
        // Each comparison adds 1 when the saved value survived. The good values all differ from
        // the defaults, so a reset setting adds 0: with a field of view of 120 the sum is 1 + 0 +
        // 1 + 1 = 3.
        int kept = (loaded.lookSensitivity == 55.0f) + (loaded.fieldOfView == 75.0f) + (!loaded.headBob) +
                   (loaded.noiseStrength == 0.25f);
        EXPECT_EQ(kept, 3) << c.what << ": only the bad one falls back";
    }
}

TEST_F(ComfortSettingsTest, AChangeIsWrittenClampedAndToldToEveryoneAtOnce) {
    std::vector<ComfortSettings> told;
    const auto id = ComfortSettings::Changed().Subscribe([&](const ComfortSettings& s) { told.push_back(s); });
    // Sensitivity 500 comes out as 80, field of view 10 as 60, and the NaN noise strength as 1.
    ComfortSettings::Change({500.0f, 10.0f, false, NAN});
    // The subscriber holds a reference to the local vector, so it has to go before the test ends.
    ComfortSettings::Changed().Unsubscribe(id);
    const ComfortSettings expected{80.0f, 60.0f, false, 1.0f};
    // One change means one notification, and the fatal check guards the index below.
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0], expected);
    EXPECT_EQ(ComfortSettings::Current(), expected);
    EXPECT_EQ(ComfortSettings::Load(store), expected) << "in the store, for the panel's save on closing";
    // The fallback of -1 tells a stored 0 from a missing key.
    EXPECT_EQ(store.GetInt(ComfortSettings::KEY_HEAD_BOB, -1), 0);
}
