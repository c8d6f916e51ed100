#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace engine {
class Image;
class Slider;
} // namespace engine

// The settings panel: the music and effect volumes on two sliders, each with an icon that shows
// whether its sound is on. A slider writes its volume into the settings store at once; the store
// is saved when the panel closes and when it is destroyed. Further settings rows go under
// `rows`, below the two volumes.
class SettingPanel : public engine::Component {
public:
    engine::Ref<engine::Slider> bgmSettingSlider;
    engine::Ref<engine::Slider> sfxSettingSlider;
    engine::Ref<engine::Image> bgmIcon;
    engine::Ref<engine::Image> sfxIcon;
    std::string bgmOnIcon;
    std::string bgmOffIcon;
    std::string sfxOnIcon;
    std::string sfxOffIcon;
    // Where rows after the volumes are placed (a column of the panel).
    engine::Ref<engine::SceneObject> rows;

    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

    void OnBGMSettingChange(float val);
    void OnSFXSettingChange(float val);
    void OnSelected();

private:
    bool _started = false;
};
