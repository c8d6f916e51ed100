/*
 * Holds the state of one grid button, linking it to its grid and to its index there.
 */
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class Image;
} // namespace engine
class SelectBotGrid;

// One button of the nextbot grid.
class SelectBotBtn : public engine::Component {
public:
    bool selected = false;
    engine::Ref<engine::Image> backgroundImg;
    // SetData already shows un_selectedSprite, so the sprite names must be filled in before it is
    // called.
    std::string selectedSprite;
    std::string un_selectedSprite;
    engine::Ref<engine::Image> botIcon;
    engine::Ref<SelectBotGrid> gridControl;
    int index = 0;
    engine::Ref<engine::Button> btn;

    void Awake() override;

    void SetData(const std::string& icon, int buttonIndex, SelectBotGrid& grid);
    void OnButtonClick();
    void Select();
    void UnSelect();
};
