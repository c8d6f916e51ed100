#include "game/menu/SettingPanel.h"

#include "engine/store/SettingsStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "game/audio/SimpleSoundManager.h"
#include "game/state/SoundData.h"

void SettingPanel::Start() {
    // Each volume is filled in on its own: a missing effect volume never resets a stored music
    // volume.
    engine::SettingsStore& store = engine::SettingsStore::Shared();
    bool filled = false;
    if (!store.HasKey(SoundData::PREFS_GBM)) {
        SoundData::SetBGMVolume(1.0f);
        filled = true;
    }
    if (!store.HasKey(SoundData::PREFS_SFX)) {
        SoundData::SetSFXVolume(1.0f);
        filled = true;
    }
    if (filled) {
        store.Save();
    }
    engine::Slider* bgm = bgmSettingSlider.get();
    engine::Slider* sfx = sfxSettingSlider.get();
    if (bgm) {
        bgm->SetValue(SoundData::BGMVolume());
        OnBGMSettingChange(bgm->value());
        bgm->onValueChanged.Subscribe([this](float v) { OnBGMSettingChange(v); });
    }
    if (sfx) {
        sfx->SetValue(SoundData::SFXVolume());
        OnSFXSettingChange(sfx->value());
        sfx->onValueChanged.Subscribe([this](float v) { OnSFXSettingChange(v); });
    }
    _started = true;
}

void SettingPanel::OnBGMSettingChange(float val) {
    SoundData::SetBGMVolume(val);
    if (engine::Image* icon = bgmIcon.get()) {
        icon->sprite = val != 0.0f ? bgmOnIcon : bgmOffIcon;
    }
}

void SettingPanel::OnSFXSettingChange(float val) {
    SoundData::SetSFXVolume(val);
    if (engine::Image* icon = sfxIcon.get()) {
        icon->sprite = val != 0.0f ? sfxOnIcon : sfxOffIcon;
    }
}

void SettingPanel::OnSelected() {
    SimpleSoundManager::PlayClickSelect();
}

void SettingPanel::OnDisable() {
    // Closing the panel keeps what was set even if the app is killed before the menu is left.
    if (_started) {
        engine::SettingsStore::Shared().Save();
    }
}

void SettingPanel::OnDestroy() {
    engine::SettingsStore::Shared().Save();
}
