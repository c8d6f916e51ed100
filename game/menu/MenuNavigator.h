#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace engine {
class Widget;
}

// The menu by keyboard: the arrows move a focus ring to the nearest button or slider of the top
// panel in their direction (left and right move a focused slider instead, and step the panel's
// snapping list where it has one), Enter presses the
// focused button, Escape goes back as the Back button does. The ring shows from the first key on.
// Put it on the menu's canvas; the ring is a child of it.
class MenuNavigator : public engine::Component {
public:
    // A focused slider moves by this much a key press.
    static constexpr float SLIDER_STEP = 0.1f;

    void Awake() override;
    void Update() override;

    // The focused widget (a Button or a Slider), or nullptr.
    engine::Widget* focused() const { return _focused.get(); }

private:
    std::vector<engine::Widget*> Focusables() const;
    void Move(glm::vec2 direction);
    void PlaceRing();

    engine::Ref<engine::SceneObject> _ring;
    engine::Ref<engine::Widget> _focused;
    engine::Ref<engine::SceneObject> _panel;
    bool _shown = false;
};
