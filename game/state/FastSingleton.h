#pragma once

#include "engine/core/Engine.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeName.h"

// Base of the scene-wide managers: the first instance to wake registers itself, and the
// rest of the scene finds it through `instance`. Derived classes that override Awake or
// OnDestroy call these first.
template <typename T> class FastSingleton : public engine::Component {
public:
    static inline engine::Ref<T> instance;
    static inline bool instantiated = false;

    // Survive scene loads once registered; set in the scene.
    bool isDontDestroy = false;

    // Finds the instance, or makes one on a new object named after the type.
    static T* instanceSafe() {
        if (!instantiated) {
            instance = engine::FindObjectOfType<T>();
            if (!instance) {
                engine::SceneObject& object = engine::CreateObject(engine::TypeNameOf<T>());
                instance = &object.AddComponent<T>();
            }
            if (instance) {
                instantiated = true;
            }
        }
        return instance.get();
    }

    void Awake() override {
        if (!instance) {
            // Never set, or destroyed with an earlier scene.
            Register();
        } else if (instance.get() != Self()) {
            engine::Destroy(*this); // the object itself stays
        }
    }

    void OnDestroy() override {
        if (instance.get() == Self()) {
            instance.Reset();
            instantiated = false;
        }
    }

protected:
    // Alternative wake-up: the newest instance wins and the older one's object goes.
    void AwakeNewestWins() {
        if (instance && instance.get() != Self()) {
            engine::Destroy(instance->sceneObject());
        }
        Register();
    }

    // Alternative wake-up: the first instance wins and a newcomer's object goes.
    void AwakeFirstWins() {
        if (instance && instance.get() != Self()) {
            engine::Destroy(sceneObject());
            return;
        }
        Register();
    }

private:
    T* Self() { return static_cast<T*>(this); }

    void Register() {
        instance = Self();
        instantiated = true;
        if (isDontDestroy) {
            engine::DontDestroyOnLoad(sceneObject());
        }
    }
};
