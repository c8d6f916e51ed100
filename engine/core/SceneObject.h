#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;

// A thing in a scene: a name, a tag, an active flag, a transform, and the components it owns.
// Create one with CreateObject(); destroy it with Destroy().
class SceneObject : public Object {
public:
    SceneObject(std::string name, Scene& scene);
    ~SceneObject() override;

    std::string name;
    std::string tag = "Untagged";
    bool CompareTag(std::string_view t) const { return tag == t; }

    Transform& transform() { return _transform; }
    const Transform& transform() const { return _transform; }
    Scene& scene() const { return *_scene; }

    bool activeSelf() const { return _activeSelf; }
    // Active itself and every parent active.
    bool activeInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);
    bool destroying() const { return _destroying; }

    // Adds a component. Its Awake runs now, or when the object first becomes active, or when the
    // enclosing ObjectBatch ends, so a template can wire its components before they wake.
    template <typename T, typename... Args> T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        std::uint8_t hooks = 0;
        if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) {
            hooks |= Component::HookUpdate;
        }
        if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) {
            hooks |= Component::HookLateUpdate;
        }
        if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) {
            hooks |= Component::HookFixedUpdate;
        }
        Attach(std::move(component), hooks);
        return ref;
    }

    // The first live component of type T (or derived), or nullptr.
    template <typename T> T* GetComponent() const {
        for (const auto& c : _components) {
            if (auto* t = Cast<T>(c.get()); t && !c->destroying()) {
                return t;
            }
        }
        return nullptr;
    }
    template <typename T> std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (const auto& c : _components) {
            if (auto* t = Cast<T>(c.get()); t && !c->destroying()) {
                found.push_back(t);
            }
        }
        return found;
    }
    // This object first, then its children depth-first; inactive children only when asked.
    template <typename T> T* GetComponentInChildren(bool includeInactive = false) {
        if (includeInactive || _activeInHierarchy) {
            if (T* t = GetComponent<T>()) {
                return t;
            }
        }
        for (Transform* child : _transform.children()) {
            if (T* t = child->sceneObject().GetComponentInChildren<T>(includeInactive)) {
                return t;
            }
        }
        return nullptr;
    }
    template <typename T> T* GetComponentInParent() {
        for (Transform* t = &_transform; t; t = t->parent()) {
            if (T* c = t->sceneObject().GetComponent<T>()) {
                return c;
            }
        }
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return _components; }

private:
    // dynamic_cast, but a type nothing derives from (final) only needs its type compared: the UI
    // asks its objects for their rects and canvases many times a frame.
    template <typename T> static T* Cast(Component* c) {
        if constexpr (std::is_final_v<T>) {
            return c && typeid(*c) == typeid(T) ? static_cast<T*>(c) : nullptr;
        } else {
            return dynamic_cast<T*>(c);
        }
    }

    friend class Transform;
    friend class Scene;
    friend class Engine;
    friend class Component;

    void Attach(std::unique_ptr<Component> component, std::uint8_t hooks);
    void OnParentChanged();
    void RefreshActiveInHierarchy();

    Transform _transform{*this};
    Scene* _scene;
    std::vector<std::unique_ptr<Component>> _components;
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    bool _destroying = false;
    bool _keepOnLoad = false;
};

} // namespace engine
