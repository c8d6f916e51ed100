#pragma once

#include <string_view>

// The music and effect volumes in the settings store, 0..1; both are full until the player
// changes them.
class SoundData {
public:
    SoundData() = delete;

    static constexpr std::string_view PREFS_GBM = "PREFS_BGM";
    static constexpr std::string_view PREFS_SFX = "PREFS_SFX";

    // The setters leave saving to the caller, so dragging a slider doesn't write to disk at every step.
    static float BGMVolume();
    static void SetBGMVolume(float volume);
    static float SFXVolume();
    static void SetSFXVolume(float volume);

    // Both volumes full, saved.
    static void Init();
    static void SaveBGMSetting(float volume);
    static void SaveSFXSetting(float volume);
};
