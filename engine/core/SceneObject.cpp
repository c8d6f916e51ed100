/*
 * Keeps an object's cached active flag and its scene in step with its place in the transform tree,
 * telling the engine when either has to change.
 */
#include "engine/core/SceneObject.h"

#include "engine/core/Engine.h"

namespace engine {

SceneObject::SceneObject(std::string objectName, Scene& scene) : name(std::move(objectName)), _scene(&scene) {}

SceneObject::~SceneObject() { MarkGone(); }

void SceneObject::Attach(std::unique_ptr<Component> component, std::uint8_t hooks) {
    component->_object = this;
    component->_hooks = hooks;
    // Taken before the move below empties the pointer; the component itself stays put on the heap
    // when the vector grows.
    Component& c = *component;
    _components.push_back(std::move(component));
    Engine::Current().Attached(c);
}

void SceneObject::SetActive(bool active) {
    if (_activeSelf == active) {
        return;
    }
    _activeSelf = active;
    RefreshActiveInHierarchy();
}

void SceneObject::RefreshActiveInHierarchy() {
    const Transform* parent = _transform.parent();
    const bool now = _activeSelf && (!parent || parent->sceneObject()._activeInHierarchy);
    if (now != _activeInHierarchy) {
        _activeInHierarchy = now;
        Engine::Current().ActiveChanged(*this);
    }
    // Copy: a hook may reparent children while we walk them.
    const std::vector<Transform*> children = _transform.children();
    for (Transform* child : children) {
        child->sceneObject().RefreshActiveInHierarchy();
    }
}

void SceneObject::OnParentChanged() {
    Transform* parent = _transform.parent();
    // An object follows its new parent into that parent's scene before its active state is
    // refreshed; losing its parent leaves the scene as it was.
    if (parent && parent->sceneObject()._scene != _scene) {
        Engine::Current().MoveToScene(*this, *parent->sceneObject()._scene);
    }
    RefreshActiveInHierarchy();
}

} // namespace engine
