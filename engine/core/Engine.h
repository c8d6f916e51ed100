#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/MainThreadQueue.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"

namespace engine {

// A module that takes part in the frame: physics, navigation, input, rendering.
class FrameSystem {
public:
    virtual ~FrameSystem() = default;
    // Phase 1, after the main-thread queue is drained.
    virtual void BeginFrame() {}
    // Phase 2, once per physics step, before FixedUpdate.
    virtual void PhysicsStep(float /*step*/) {}
    // Phase 5, before LateUpdate.
    virtual void LateStep(float /*deltaTime*/) {}
    // Phase 6.
    virtual void Render() {}
    // An object is about to be freed (its components already had OnDestroy).
    virtual void ObjectDestroyed(SceneObject& /*object*/) {}
    // The app's pause begins (true) or ends (false); before the components' OnApplicationPause.
    virtual void ApplicationPaused(bool /*paused*/) {}
    // Instead of a frame while the app is paused: the real clock moved on by `realDeltaTime`, no
    // game frame runs. Input commits and UI routing go on here, so a full-screen ad can be closed.
    virtual void PausedFrame(float /*realDeltaTime*/) {}
};

// Why the app is paused. Each reason is held and released on its own; the app is paused while any
// reason is held. Holding a held reason or releasing a free one changes nothing.
enum class AppPause : std::uint8_t {
    System = 1 << 0,       // the platform said so (SetApplicationPaused)
    Window = 1 << 1,       // the window lost its focus or was minimised
    Background = 1 << 2,   // a headless run's scripted background period
    FullScreenAd = 1 << 3, // a full-screen advertisement covers the game
};

// The name used in the trace: "system", "window", "background" or "ad".
const char* AppPauseName(AppPause reason);

// The frame loop and the owner of every scene. One engine is current at a time; the free
// functions below act on it.
class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static bool HasCurrent() { return _current != nullptr; }

    // Runs one frame for `realDeltaTime` seconds of real (or virtual) time.
    void Frame(float realDeltaTime);

    SceneManager& scenes() { return _scenes; }
    MainThreadQueue& mainThread() { return _mainThread; }
    Scheduler& scheduler() { return _scheduler; }

    // Systems are called in the order they were added. Not owned.
    void AddSystem(FrameSystem& system);
    void RemoveSystem(FrameSystem& system);

    // The app's pause, as a phone app has it. While any reason is held no game frame runs: Frame
    // only moves the real clock on (Time::realtime, not Time::unpausedRealtime), drains the
    // main-thread queue and calls each system's PausedFrame; no physics, Start, Update, routines,
    // delayed calls, LateUpdate, destruction or scene load. Entering the pause (the first reason
    // held) tells the systems (ApplicationPaused, e.g. sound pauses) and then every awake component
    // (OnApplicationPause(true)) once, with a trace event "app_pause" {"paused": true, "reason"};
    // leaving it (the last reason released) does the same with false. A hook that holds or
    // releases a reason meanwhile is honoured after the round of hooks has finished, as a new
    // change. The full-screen ad layer holds AppPause::FullScreenAd while its ad is up:
    //
    //   engine::Engine::Current().HoldPause(engine::AppPause::FullScreenAd);    // the ad shows
    //   ...                                        // its countdown runs in a system's PausedFrame
    //   engine::Engine::Current().ReleasePause(engine::AppPause::FullScreenAd); // before "hidden"
    void HoldPause(AppPause reason);
    void ReleasePause(AppPause reason);
    bool PauseHeld(AppPause reason) const { return (_pauseReasons & static_cast<unsigned>(reason)) != 0; }
    // Holds or releases AppPause::System.
    void SetApplicationPaused(bool paused);
    // The pause last told to the components.
    bool applicationPaused() const { return _paused; }

    // Destroys every object, the kept ones too (shutdown: before the worlds they live in go).
    void UnloadAll();

    // Loads a scene of the build list right away (start-up and tests). False for unknown names and
    // for a build that threw: that is logged, what the build made is destroyed, the active scene is
    // left empty and sceneLoaded is not called.
    bool LoadSceneNow(std::string_view name);

    SceneObject& CreateObject(std::string name, Transform* parent);
    void Destroy(SceneObject& object);
    void Destroy(Component& component);
    void DontDestroyOnLoad(SceneObject& object);

    // Active scene first, then the kept objects.
    template <typename F> void ForEachObject(F&& f) const {
        if (Scene* s = _scenes.activeScene()) {
            for (const auto& o : s->objects()) {
                f(*o);
            }
        }
        for (const auto& o : _scenes._kept.objects()) {
            f(*o);
        }
    }

private:
    friend class SceneObject;
    friend class Component;
    friend class ObjectBatch;

    void Attached(Component& c);
    void Wake(Component& c);
    void Enable(Component& c);
    void Disable(Component& c);
    void ActiveChanged(SceneObject& o);
    void RunStarts();
    template <typename F> void CallHook(Component& c, const char* hook, F&& f);
    void EndBatch();
    void FlushDestroyed();
    void DestroyNow(SceneObject& o);
    void MoveToScene(SceneObject& o, Scene& target);
    void ApplySceneLoads();
    void UnloadActive();
    bool BuildScene(int buildIndex);
    void PausedFrame(float realDeltaTime);
    // Tells systems and components until what they were told matches the reasons held.
    void SettlePause(AppPause reason);

    static inline Engine* _current = nullptr;

    SceneManager _scenes;
    MainThreadQueue _mainThread;
    Scheduler _scheduler;
    std::vector<FrameSystem*> _systems;
    std::vector<Component*> _pendingStart;
    std::vector<Component*> _updaters;
    std::vector<Component*> _lateUpdaters;
    std::vector<Component*> _fixedUpdaters;
    std::vector<Component*> _batchQueue;
    std::vector<SceneObject*> _destroyQueue;
    std::vector<Component*> _componentDestroyQueue;
    int _batchDepth = 0;
    double _fixedAccumulator = 0.0;
    unsigned _pauseReasons = 0;
    bool _paused = false;
    bool _settlingPause = false;
};

// Creation hooks of the objects made while a batch lives wait until the outermost batch ends,
// so a template can set fields and link components first. Scene builders run inside one.
class ObjectBatch {
public:
    ObjectBatch();
    ~ObjectBatch();
    ObjectBatch(const ObjectBatch&) = delete;
    ObjectBatch& operator=(const ObjectBatch&) = delete;
};

// In the active scene, or under `parent` (in the parent's scene).
SceneObject& CreateObject(std::string name, Transform* parent = nullptr);
// Takes effect at the end of the frame; children go with their parent.
void Destroy(SceneObject& object);
void Destroy(Component& component);
// Keeps a root object and its children across scene loads; a child object is refused with a warning.
void DontDestroyOnLoad(SceneObject& object);

// The first component of type T on an active object in the loaded scenes, or nullptr.
template <typename T> T* FindObjectOfType() {
    T* found = nullptr;
    Engine::Current().ForEachObject([&](SceneObject& o) {
        if (!found && o.activeInHierarchy() && !o.destroying()) {
            found = o.GetComponent<T>();
        }
    });
    return found;
}

template <typename T> std::vector<T*> FindObjectsOfType() {
    std::vector<T*> found;
    Engine::Current().ForEachObject([&](SceneObject& o) {
        if (o.activeInHierarchy() && !o.destroying()) {
            for (T* c : o.GetComponents<T>()) {
                found.push_back(c);
            }
        }
    });
    return found;
}

// The first active object with the tag, or nullptr.
SceneObject* FindWithTag(std::string_view tag);
std::vector<SceneObject*> FindObjectsWithTag(std::string_view tag);
// The first active object with the name, or nullptr.
SceneObject* FindObject(std::string_view name);

} // namespace engine
