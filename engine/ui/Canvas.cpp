/*
 * Enabled canvases sit in one static list in enabling order; drawing gets a sorted copy, filtered
 * by their state at the time of the call.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

namespace engine {

void Canvas::OnEnable() {
    Component::OnEnable();
    _enabled.push_back(this);
}

void Canvas::OnDisable() {
    Component::OnDisable();
    std::erase(_enabled, this);
}

std::vector<Canvas*> Canvas::InDrawOrder() {
    std::vector<Canvas*> order;
    for (Canvas* c : _enabled) {
        if (c->isActiveAndEnabled()) {
            order.push_back(c);
        }
    }
    // Stable, since std::sort could reorder canvases with equal sortingOrder.
    std::stable_sort(order.begin(), order.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return order;
}

} // namespace engine
