/*
 * Keeps both volumes in the shared settings store under one key each; Init and the two Save
 * methods also call Save, the plain setters do not.
 */
#include "game/state/SoundData.h"

#include "engine/store/SettingsStore.h"

namespace {

engine::SettingsStore& Store() {
    return engine::SettingsStore::Shared();
}

} // namespace

float SoundData::BGMVolume() {
    return Store().GetFloat(PREFS_GBM, 1.0f);
}
void SoundData::SetBGMVolume(float volume) {
    Store().SetFloat(PREFS_GBM, volume);
}
float SoundData::SFXVolume() {
    return Store().GetFloat(PREFS_SFX, 1.0f);
}
void SoundData::SetSFXVolume(float volume) {
    Store().SetFloat(PREFS_SFX, volume);
}

// Overwrites volumes already stored, unlike the 1.0 fallback in the getters, which applies when a
// key is missing.
void SoundData::Init() {
    Store().SetFloat(PREFS_GBM, 1.0f);
    Store().SetFloat(PREFS_SFX, 1.0f);
    Store().Save();
}

void SoundData::SaveBGMSetting(float volume) {
    Store().SetFloat(PREFS_GBM, volume);
    Store().Save();
}

void SoundData::SaveSFXSetting(float volume) {
    Store().SetFloat(PREFS_SFX, volume);
    Store().Save();
}
