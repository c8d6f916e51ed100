#include "game/hud/AutoHideObject.h"

#include "engine/core/SceneObject.h"

void AutoHideObject::OnEnable() {
    if (hideAfter > 0.0f) {
        _pendingHide = Invoke([this] { Hide(); }, hideAfter);
    }
}

void AutoHideObject::OnDisable() {
    // Hidden early (or by another hand): a later showing starts its own count.
    if (_pendingHide != 0) {
        CancelInvoke(_pendingHide);
        _pendingHide = 0;
    }
}

void AutoHideObject::Hide() {
    _pendingHide = 0;
    sceneObject().SetActive(false);
}
