#include "engine/platform/desktop/DesktopSettings.h"

#include <climits>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/store/SettingsStore.h"

namespace engine {
namespace {

constexpr const char* FULLSCREEN = "window.fullscreen";
constexpr const char* VSYNC = "window.vsync";
constexpr const char* RESOLUTION_SCALE = "window.resolutionScale";

void Reject(const char* key, bool fallback) {
    Log::Warning(std::string("setting ") + key + " holds a bad value; using " + (fallback ? "1" : "0"));
}

bool LoadFlag(const SettingsStore& store, const char* key, bool fallback) {
    if (!store.HasKey(key)) {
        return fallback;
    }
    // A value of another type reads as the default, so INT_MIN tells it apart from a real 0 or 1.
    const int value = store.GetInt(key, INT_MIN);
    if (value != 0 && value != 1) {
        Reject(key, fallback);
        return fallback;
    }
    return value == 1;
}

} // namespace

DesktopSettings DesktopSettings::Load(const SettingsStore& store) {
    DesktopSettings settings;
    settings.fullscreen = LoadFlag(store, FULLSCREEN, settings.fullscreen);
    settings.vsync = LoadFlag(store, VSYNC, settings.vsync);
    if (store.HasKey(RESOLUTION_SCALE)) {
        const float scale = store.GetFloat(RESOLUTION_SCALE, NAN);
        if (scale >= MIN_RESOLUTION_SCALE && scale <= MAX_RESOLUTION_SCALE) {
            settings.resolutionScale = scale;
        } else {
            Log::Warning(std::string("setting ") + RESOLUTION_SCALE + " holds a bad value; using 1");
        }
    }
    return settings;
}

void DesktopSettings::Save(SettingsStore& store) const {
    store.SetInt(FULLSCREEN, fullscreen ? 1 : 0);
    store.SetInt(VSYNC, vsync ? 1 : 0);
    store.SetFloat(RESOLUTION_SCALE, resolutionScale);
    store.Save(); // a refused save is logged by the store and retried with the next one
}

} // namespace engine
