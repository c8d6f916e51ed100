#pragma once

#include <string>
#include <vector>

#include "engine/core/Callbacks.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
}

// A row of items with one of them chosen, standing in for a snapping scroll list: a tap on an
// item, or the previous and next buttons, choose it. `onPanelSelected` carries the chosen index
// (and may be raised by the screens themselves, as a snapping list's event can).
class ChoiceList : public engine::Component {
public:
    // One button per item, in item order.
    std::vector<engine::Ref<engine::Button>> items;
    engine::Ref<engine::Button> previousBtn;
    engine::Ref<engine::Button> nextBtn;
    engine::Callbacks<int> onPanelSelected;
    // The items' backgrounds show these sprites, the chosen one `selectedSprite` (none when empty).
    std::string selectedSprite;
    std::string unselectedSprite;

    void Awake() override;

    // The chosen item's index (0 with no items).
    int GetSelectedPanel() const { return _selected; }
    // Chooses item `index` (clamped to the items) and raises onPanelSelected.
    void SelectPanel(int index);
    // One item to the right or left, stopping at the ends.
    void Step(int delta) { SelectPanel(_selected + delta); }

private:
    int _selected = 0;
};
