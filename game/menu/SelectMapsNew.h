#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class Image;
class Label;
} // namespace engine

// The map carousel of the stage set-up panel: left and right step through the maps (wrapping),
// start plays. It opens on map 0, or one step right or left of it when the remote defaultMapId
// is 1 or 2.
class SelectMapsNew : public engine::Component {
public:
    engine::Ref<engine::Button> leftBtn;
    engine::Ref<engine::Button> rightBtn;
    engine::Ref<engine::Button> startBtn;
    engine::Ref<engine::Label> txtMapName;
    engine::Ref<engine::Image> mapPreviewImage;
    std::vector<std::string> mapSprites;
    std::vector<std::string> mapNames;
    int selectedMap = 0;

    void Awake() override;
    void Start() override;

    void SelectMap(int index);
    void OnRightBtnClick();
    void OnLeftBtnClick();
    void OnStartBtnClick();
    static void LogChangeMapEvent(int map);

private:
    void StepRight();
    void StepLeft();
};
