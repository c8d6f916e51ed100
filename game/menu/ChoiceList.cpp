/*
 * Keeps one index chosen among the items. Clicks on an item and on the previous and next buttons
 * all end in SelectPanel, which clamps the index, repaints the backgrounds and then raises
 * onPanelSelected.
 */
#include "game/menu/ChoiceList.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

void ChoiceList::Awake() {
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (engine::Button* b = items[i].get()) {
            b->onClick.Subscribe([this, i] { SelectPanel(static_cast<int>(i)); });
        }
    }
    if (engine::Button* b = previousBtn.get()) {
        b->onClick.Subscribe([this] { Step(-1); });
    }
    if (engine::Button* b = nextBtn.get()) {
        b->onClick.Subscribe([this] { Step(1); });
    }
}

void ChoiceList::SelectPanel(int index) {
    // With no items this is 0, which keeps the bounds of the clamp in order and the index at 0.
    const int last = std::max(0, static_cast<int>(items.size()) - 1);
    _selected = std::clamp(index, 0, last);
    if (!selectedSprite.empty()) {
        for (std::size_t i = 0; i < items.size(); ++i) {
            engine::Button* b = items[i].get();
            if (engine::Image* bg = b ? b->sceneObject().GetComponent<engine::Image>() : nullptr) {
                bg->sprite = static_cast<int>(i) == _selected ? selectedSprite : unselectedSprite;
            }
        }
    }
    // Raised even when the index stays the same, as with a step past either end.
    onPanelSelected.Invoke(_selected);
}
