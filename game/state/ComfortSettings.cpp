/*
 * Loads, limits and stores the player's comfort settings and announces changes to listeners.
 * Reading is strict and writing is lenient: a stored value out of range falls back to the default,
 * while a value about to be written is clamped to the nearest limit. A sensitivity of 100
 * therefore loads as 30 but is written as 80. Change writes to the shared store and then invokes
 * the callbacks, leaving the disk save to a later call.
 */
#include "game/state/ComfortSettings.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/store/SettingsStore.h"

namespace {

void Reject(const char* key) {
    engine::Log::Warning(std::string("setting ") + key + " holds a bad value; using the default");
}

float LoadRange(const engine::SettingsStore& store, const char* key, float lo, float hi, float fallback) {
    if (!store.HasKey(key)) {
        return fallback;
    }
    const float value = store.GetFloat(key, NAN);
    // The range test is negated so that NaN, which fails both comparisons, is rejected too. NaN is
    // what a stored value of another type yields through the fallback passed to GetFloat.
    if (!(value >= lo && value <= hi)) {
        Reject(key);
        return fallback;
    }
    return value;
}

float Fit(float value, float lo, float hi, float fallback) {
    // std::clamp would hand NaN back unchanged, so it is caught first.
    return std::isnan(value) ? fallback : std::clamp(value, lo, hi);
}

} // namespace

ComfortSettings ComfortSettings::Load(const engine::SettingsStore& store) {
    // Starts out with the defaults, so each member serves as its own fallback below.
    ComfortSettings s;
    s.lookSensitivity =
        LoadRange(store, KEY_LOOK_SENSITIVITY, MIN_LOOK_SENSITIVITY, MAX_LOOK_SENSITIVITY, s.lookSensitivity);
    s.fieldOfView = LoadRange(store, KEY_FIELD_OF_VIEW, MIN_FIELD_OF_VIEW, MAX_FIELD_OF_VIEW, s.fieldOfView);
    s.noiseStrength = LoadRange(store, KEY_NOISE_STRENGTH, 0.0f, 1.0f, s.noiseStrength);
    if (store.HasKey(KEY_HEAD_BOB)) {
        // Another type reads as INT_MIN, told apart from a real 0 or 1.
        const int bob = store.GetInt(KEY_HEAD_BOB, INT_MIN);
        if (bob == 0 || bob == 1) {
            s.headBob = bob == 1;
        } else {
            Reject(KEY_HEAD_BOB);
        }
    }
    return s;
}

ComfortSettings ComfortSettings::Current() {
    return Load(engine::SettingsStore::Shared());
}

ComfortSettings ComfortSettings::Clamped() const {
    const ComfortSettings defaults;
    ComfortSettings s = *this;
    s.lookSensitivity = Fit(lookSensitivity, MIN_LOOK_SENSITIVITY, MAX_LOOK_SENSITIVITY, defaults.lookSensitivity);
    s.fieldOfView = Fit(fieldOfView, MIN_FIELD_OF_VIEW, MAX_FIELD_OF_VIEW, defaults.fieldOfView);
    s.noiseStrength = Fit(noiseStrength, 0.0f, 1.0f, defaults.noiseStrength);
    return s;
}

void ComfortSettings::Write(engine::SettingsStore& store) const {
    const ComfortSettings s = Clamped();
    store.SetFloat(KEY_LOOK_SENSITIVITY, s.lookSensitivity);
    store.SetFloat(KEY_FIELD_OF_VIEW, s.fieldOfView);
    store.SetInt(KEY_HEAD_BOB, s.headBob ? 1 : 0);
    store.SetFloat(KEY_NOISE_STRENGTH, s.noiseStrength);
}

void ComfortSettings::Save(engine::SettingsStore& store) const {
    Write(store);
    store.Save(); // a refused save is logged by the store and retried with the next one
}

void ComfortSettings::Change(const ComfortSettings& settings) {
    // Listeners receive the same clamped copy that was stored, so what they apply matches what a
    // later Load returns.
    const ComfortSettings s = settings.Clamped();
    s.Write(engine::SettingsStore::Shared());
    Changed().Invoke(s);
}

engine::Callbacks<const ComfortSettings&>& ComfortSettings::Changed() {
    // Created on first use, so listeners may register during static initialisation of other
    // sources.
    static engine::Callbacks<const ComfortSettings&> changed;
    return changed;
}
