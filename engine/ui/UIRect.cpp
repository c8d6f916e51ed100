/*
 * Works out a screen rectangle by recursing into the nearest ancestor that has one, with the full
 * screen as the base case.
 */
#include "engine/ui/UIRect.h"

#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"

namespace engine {

Rect UIRect::ScreenRect() const {
    const Rect screen{glm::vec2(0.0f), Input::screenSize()};
    if (sceneObject().GetComponent<Canvas>()) {
        return screen;
    }
    Rect parent = screen;
    for (Transform* t = transform().parent(); t; t = t->parent()) {
        const SceneObject& o = t->sceneObject();
        if (o.GetComponent<Canvas>()) {
            break;
        }
        if (const UIRect* r = o.GetComponent<UIRect>()) {
            parent = r->ScreenRect();
            break;
        }
    }
    const glm::vec2 size = parent.size();
    // With a parent from (100, 0) to (300, 100), anchorMin (0.5, 0) and offsetMin (10, 0) put min
    // at (210, 0).
    return Rect{parent.min + anchorMin * size + offsetMin, parent.min + anchorMax * size + offsetMax};
}

UIRect& UIRect::AddPinned(SceneObject& o, glm::vec2 anchor, glm::vec2 offsetMin, glm::vec2 offsetMax) {
    auto& rect = o.AddComponent<UIRect>();
    // Equal anchors cancel the parent's size, so the offsets alone set the width and height.
    rect.anchorMin = anchor;
    rect.anchorMax = anchor;
    rect.offsetMin = offsetMin;
    rect.offsetMax = offsetMax;
    return rect;
}

} // namespace engine
