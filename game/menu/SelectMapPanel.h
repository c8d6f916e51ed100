#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class SnapScrollList;
} // namespace engine
class SelectMapBotItem;

// A map list (isSelectMap) or a nextbot list of the second chain: the centred item is the choice,
// written every frame; Next opens the nextbot list or the difficulty panel.
class SelectMapPanel : public engine::Component {
public:
    engine::Ref<engine::Button> nextBtn;
    std::vector<engine::Ref<SelectMapBotItem>> items;
    engine::Ref<engine::SnapScrollList> snapList;
    bool isSelectMap = true;

    void Start() override;
    void Update() override;

    void NextPanel();

private:
    void ShowSelection();
};
