#pragma once

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/ui/Rect.h"

namespace engine {

// Where a UI element sits on the screen, relative to its parent element. The defaults fill the
// parent. The object's Transform plays no part.
class UIRect final : public Component {
public:
    // Fractions of the parent rect for the corners.
    glm::vec2 anchorMin{0.0f};
    glm::vec2 anchorMax{1.0f};
    // Pixels added to the anchored corners.
    glm::vec2 offsetMin{0.0f};
    glm::vec2 offsetMax{0.0f};
    // Widgets on this object take part in pointer hits.
    bool raycastTarget = true;

    // The parent rect is the nearest parent object's UIRect, skipping objects without one; a Canvas
    // on this object or on the way up is the whole screen (Input::screenSize).
    Rect ScreenRect() const;

    // Adds a rect pinned to one point of its parent (anchor fractions), reaching from offsetMin to
    // offsetMax in pixels from it.
    static UIRect& AddPinned(SceneObject& o, glm::vec2 anchor, glm::vec2 offsetMin, glm::vec2 offsetMax);
};

} // namespace engine
