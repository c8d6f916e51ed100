/*
 * Looks the component up on each call, keeping no pointer.
 */
#include "engine/ui/Widget.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/UIRect.h"

namespace engine {

UIRect* Widget::rect() const {
    return sceneObject().GetComponent<UIRect>();
}

} // namespace engine
