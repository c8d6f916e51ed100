#pragma once

namespace engine {

class SettingsStore;

// The window's own settings, kept in the settings store under "window.fullscreen",
// "window.vsync" (ints 0 or 1) and "window.resolutionScale" (a float).
struct DesktopSettings {
    static constexpr float MIN_RESOLUTION_SCALE = 0.5f;
    static constexpr float MAX_RESOLUTION_SCALE = 1.0f;

    bool fullscreen = false; // desktop fullscreen, at the display's own mode
    bool vsync = true;
    // The picture is drawn at this share of the window's pixels and stretched up. [0.5..1]
    float resolutionScale = 1.0f;

    // Missing keys give the defaults; a stored value of another type or out of range gives its
    // default and a warning.
    static DesktopSettings Load(const SettingsStore& store);
    // Writes the three keys and commits the store.
    void Save(SettingsStore& store) const;

    bool operator==(const DesktopSettings&) const = default;
};

} // namespace engine
