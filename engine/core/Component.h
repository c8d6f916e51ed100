#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class Collider;
class SceneObject;
class Transform;

// A behaviour attached to a scene object. The engine calls the hooks in this order:
// Awake (when created), OnEnable, Start (before the first frame it takes part in), then each
// physics step FixedUpdate and the trigger hooks, each frame Update and LateUpdate; OnDisable and
// OnDestroy at the end. A hook that throws is logged with the component's name and the frame goes on.
class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnMoverHit(Collider& /*hit*/) {}

    SceneObject& sceneObject() const { return *_object; }
    Transform& transform() const;

    bool enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    // Enabled, on an object active in its hierarchy, and not being destroyed.
    bool isActiveAndEnabled() const;
    bool started() const { return _started; }
    bool destroying() const { return _destroying; }

    // The class name and the object's name, for log lines: "BotManager on 'Managers'".
    std::string DisplayName() const;

    // Runs fn after `seconds` of scaled time; cancelled when this component is destroyed.
    std::uint64_t Invoke(std::function<void()> fn, float seconds);
    // Runs fn after `delay`, then every `interval` scaled seconds (interval > 0).
    std::uint64_t InvokeRepeating(std::function<void()> fn, float delay, float interval);
    void CancelInvoke(std::uint64_t id);
    void CancelInvoke();
    bool IsInvoking() const;

    // Starts a routine right away: it runs up to its first wait before this returns.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();

private:
    friend class SceneObject;
    friend class Engine;

    enum Hooks : std::uint8_t { HookUpdate = 1, HookLateUpdate = 2, HookFixedUpdate = 4 };

    SceneObject* _object = nullptr;
    bool _enabled = true;
    bool _awoken = false;
    bool _enableCalled = false; // OnEnable ran and OnDisable has not
    bool _started = false;
    bool _startQueued = false;
    bool _destroying = false;
    std::uint8_t _hooks = 0;
};

} // namespace engine
