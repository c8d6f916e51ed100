#pragma once

#include "engine/core/Callbacks.h"

namespace engine {
class SettingsStore;
}

// The player's comfort settings, beyond the two volumes: how fast a drag turns the view, the
// first-person field of view, the head bob, and how strong the static noise (its picture and its
// hiss) gets when a monster is near. Kept in the settings store under keys of their own; the
// window's fullscreen, vsync and resolution scale are kept by the window itself.
struct ComfortSettings {
    static constexpr const char* KEY_LOOK_SENSITIVITY = "comfort.lookSensitivity";
    static constexpr const char* KEY_FIELD_OF_VIEW = "comfort.fieldOfView";
    static constexpr const char* KEY_HEAD_BOB = "comfort.headBob";
    static constexpr const char* KEY_NOISE_STRENGTH = "comfort.noiseStrength";

    static constexpr float MIN_LOOK_SENSITIVITY = 5.0f;
    static constexpr float MAX_LOOK_SENSITIVITY = 80.0f; // the in-round slider's range
    static constexpr float MIN_FIELD_OF_VIEW = 60.0f;
    static constexpr float MAX_FIELD_OF_VIEW = 90.0f;

    // The player's rotate_drag_sensity. [5..80]
    float lookSensitivity = 30.0f;
    // Degrees, while walking; the run widens it by as much as ever. [60..90]
    float fieldOfView = 60.0f;
    bool headBob = true;
    // Scales the static-noise effect and its hiss: 0 none, 1 as designed. [0..1]
    float noiseStrength = 1.0f;

    // Missing keys give the defaults; a value of another type or out of range gives its default
    // and a warning.
    static ComfortSettings Load(const engine::SettingsStore& store);
    // From the game's shared store.
    static ComfortSettings Current();
    // Each value clamped to its range (NaN gives the default).
    ComfortSettings Clamped() const;

    // Writes the four keys (clamped); the store saves them with its next Save.
    void Write(engine::SettingsStore& store) const;
    // Writes the four keys and saves the store.
    void Save(engine::SettingsStore& store) const;
    // Writes into the shared store and tells everyone who applies the settings, at once. The
    // settings panel saves the store when it closes, as it does the volumes.
    static void Change(const ComfortSettings& settings);
    // Called with the new settings after each Change.
    static engine::Callbacks<const ComfortSettings&>& Changed();

    bool operator==(const ComfortSettings&) const = default;
};
