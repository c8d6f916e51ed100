#pragma once

#include "engine/core/Engine.h"
#include "engine/core/Ref.h"

// Base of the framework services (remote configuration, analytics). Unlike FastSingleton it
// never creates an instance, and a second copy loses its whole object.
template <typename T> class Singleton : public engine::Component {
public:
    static inline engine::Ref<T> s_instance;
    static inline bool instantiated = false;

    // Keep the instance across scene loads; only honoured on a root object.
    bool isDontDestroy = false;

    // Finds the instance in the loaded scenes; nullptr when there is none.
    static T* instance() {
        if (!instantiated || !s_instance) {
            s_instance = engine::FindObjectOfType<T>();
            instantiated = static_cast<bool>(s_instance);
        }
        return s_instance.get();
    }

    void Awake() override {
        if (!s_instance) {
            s_instance = Self();
            instantiated = true;
        } else if (s_instance.get() != Self()) {
            engine::Destroy(sceneObject());
        }
        if (isDontDestroy) {
            SetDontDestroyOnLoad();
        }
    }

    void OnDestroy() override {
        if (s_instance.get() == Self()) {
            s_instance.Reset();
            instantiated = false;
        }
    }

    bool IsSingleton() const { return s_instance.get() == static_cast<const T*>(this); }

    void SetDontDestroyOnLoad() {
        if (isRootObject()) {
            engine::DontDestroyOnLoad(sceneObject());
        }
    }

    bool isRootObject() const { return sceneObject().transform().parent() == nullptr; }

private:
    T* Self() { return static_cast<T*>(this); }
};
