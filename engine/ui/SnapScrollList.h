#pragma once

#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Callbacks.h"
#include "engine/ui/Widget.h"

namespace engine {

class UIRect;

// A row of items that scrolls sideways and always comes to rest with one item centred. The items
// are the direct children of its object that have a UIRect, in order; the list places them itself
// (each itemSize pixels, spacing pixels apart, centred on the list's rect), so their own anchors
// and offsets are overwritten every frame.
//
// A touch that began on it (or on an item that takes no touches) drags the row; let go fast
// enough and it flings on, slowing down, then snaps to the nearest item. Left and Right (keys, or
// a gamepad's pad through the desktop backend) step one item while the list is live and no touch
// drags it. Motion uses the real frame time, so the list works while the game is frozen.
class SnapScrollList : public Widget {
public:
    // Between item centres, pixels. [Limits: > 0; else treated as 1]
    float spacing = 300.0f;
    glm::vec2 itemSize{240.0f, 240.0f};
    // Share of the fling speed left after one second. [Limits: 0 < rate < 1; else 0.1]
    float decelerationRate = 0.05f;
    // Below this speed (pixels a second) a fling ends and the snap begins.
    float snapBelowSpeed = 400.0f;
    // How fast the snap closes in: share of the remaining distance covered per second, as a rate
    // (the distance shrinks by e^-snapRate each second). [Limits: > 0]
    float snapRate = 12.0f;
    // Left/Right step the list.
    bool keyboardSteps = true;
    // Items wholly outside the list's rect are deactivated, since UI is not clipped.
    bool hideOutside = true;
    // The centred item changed (by a drag, a fling, a step or SelectItem); also for a screen
    // to raise itself. Carries the item's index.
    Callbacks<int> onItemSelected;

    int itemCount() const;
    // The item nearest the centre now, in 0..itemCount()-1; 0 with no items.
    int selectedIndex() const;
    // Scrolls to the item (clamped to the items); at once when `instant`, else by the snap.
    void SelectItem(int index, bool instant = false);
    // One item left (-1) or right (+1) of the one it is going to.
    void Step(int direction);
    // At rest: no drag, no fling, no snap under way.
    bool atRest() const;
    // How far the row has scrolled, pixels: item i is centred at i * spacing.
    float scroll() const { return _scroll; }
    bool isDragged() const { return _finger >= 0; }

    void Start() override;
    void Update() override;
    void OnDisable() override;

protected:
    bool HandlesPointer() const override { return true; }
    void PointerDown(const Touch& touch) override;
    void PointerDrag(const Touch& touch) override;
    void PointerUp(const Touch& touch, bool over) override;

private:
    std::vector<UIRect*> Items() const;
    float Spacing() const;
    float MaxScroll() const;
    int Nearest(float scroll) const;
    void Layout();
    // Raises onItemSelected when the centred item is another one than last time.
    void Report();

    float _scroll = 0.0f;
    float _velocity = 0.0f; // of _scroll, pixels a second
    int _target = -1;       // the item a snap or step goes to; -1 when none
    int _finger = -1;
    int _reported = -1;
};

} // namespace engine
