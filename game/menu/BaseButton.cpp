/*
 * Looks up the Button on the component's own object in Awake, so a subclass can already use
 * _button in Start.
 */
#include "game/menu/BaseButton.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"

void BaseButton::Awake() {
    _button = sceneObject().GetComponent<engine::Button>();
}
