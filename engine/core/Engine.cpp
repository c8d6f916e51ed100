// The frame loop and object lifecycle.
//
// Per-frame hooks are opt-in: AddComponent records which of Update, LateUpdate and FixedUpdate a
// class overrides, and only those components join the lists walked each frame, so idle
// components cost nothing. Components join the lists when they start, which is what keeps
// "Start before the first Update" true for objects made mid-frame. Destruction is deferred to the
// end of the frame; lists are compacted then, never while they are walked.
#include "engine/core/Engine.h"

#include <algorithm>
#include <cassert>
#include <exception>

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"

namespace engine {

Engine::Engine() {
    assert(!_current && "Engine: only one engine may be current at a time");
    _current = this;
    Time::Reset();
}

Engine::~Engine() {
    // Scenes go first while the engine is still current: their OnDestroy hooks may call back in.
    UnloadAll();
    _current = nullptr;
}

void Engine::UnloadAll() {
    if (_scenes._active) {
        UnloadActive();
        _scenes._active.reset();
    }
    // Kept objects go after the active scene, so the scene's OnDestroy hooks can still reach them.
    for (const auto& o : _scenes._kept._objects) {
        Destroy(*o);
    }
    FlushDestroyed();
}

Engine& Engine::Current() {
    assert(_current && "Engine: no engine is running; create an engine::Engine first");
    return *_current;
}

template <typename F> void Engine::CallHook(Component& c, const char* hook, F&& f) {
    // Exceptions stop here, so one failing component neither ends the frame nor keeps later hooks
    // from running.
    try {
        f();
    } catch (const std::exception& e) {
        Log::Error(std::string("Exception in ") + hook + " of " + c.DisplayName() + ": " + e.what());
    } catch (...) {
        Log::Error(std::string("Exception in ") + hook + " of " + c.DisplayName());
    }
}

void Engine::AddSystem(FrameSystem& system) { _systems.push_back(&system); }

void Engine::RemoveSystem(FrameSystem& system) {
    _systems.erase(std::remove(_systems.begin(), _systems.end(), &system), _systems.end());
}

// ---- lifecycle ----

void Engine::Attached(Component& c) {
    // Inside a batch the component is only queued, so Awake waits until EndBatch, when the whole
    // batch has been built.
    if (_batchDepth > 0) {
        _batchQueue.push_back(&c);
        return;
    }
    Wake(c);
}

void Engine::Wake(Component& c) {
    SceneObject& o = c.sceneObject();
    if (c._destroying || o._destroying || !o.activeInHierarchy()) {
        return; // wakes when its object first becomes active
    }
    if (!c._awoken) {
        // Set before the hook runs, so an Awake that toggles its object's active state cannot
        // cause a second Awake.
        c._awoken = true;
        CallHook(c, "Awake", [&] { c.Awake(); });
    }
    Enable(c);
}

void Engine::Enable(Component& c) {
    SceneObject& o = c.sceneObject();
    // _enableCalled keeps OnEnable and OnDisable paired: a repeat request returns here, and a
    // component not yet awoken waits for Wake to bring it back.
    if (!c._awoken || c._enableCalled || !c._enabled || c._destroying || o._destroying || !o.activeInHierarchy()) {
        return;
    }
    c._enableCalled = true;
    CallHook(c, "OnEnable", [&] { c.OnEnable(); });
    // _startQueued limits a component to one entry even if it is disabled and enabled again before
    // RunStarts gets to it.
    if (!c._started && !c._startQueued) {
        c._startQueued = true;
        _pendingStart.push_back(&c);
    }
}

void Engine::Disable(Component& c) {
    if (!c._enableCalled) {
        return;
    }
    c._enableCalled = false;
    CallHook(c, "OnDisable", [&] { c.OnDisable(); });
}

void Engine::ActiveChanged(SceneObject& o) {
    const bool batching = _batchDepth > 0;
    // Index loop: a hook may add components to this object.
    for (std::size_t i = 0; i < o._components.size(); ++i) {
        Component& c = *o._components[i];
        if (o.activeInHierarchy()) {
            // During a batch, components that have not awoken stay in the batch queue; waking them
            // here would break creation order. Those already awake are enabled at once.
            if (!batching || c._awoken) {
                Wake(c);
            }
        } else {
            Disable(c);
            // Deactivation ends routines for good, while delayed calls made with Invoke are not
            // cancelled here.
            _scheduler.StopRoutinesOf(c);
        }
    }
}

void Engine::RunStarts() {
    if (_pendingStart.empty()) {
        return;
    }
    std::vector<Component*> ready;
    // Swapping lets a Start hook queue more components without disturbing this loop; they wait for
    // the next RunStarts, which may come later in the same frame.
    ready.swap(_pendingStart);
    for (Component* c : ready) {
        c->_startQueued = false;
        if (c->_started || !c->isActiveAndEnabled()) {
            continue; // queued again when it is next enabled
        }
        // Marked and listed before Start runs, so a component whose Start throws still receives
        // its frame hooks.
        c->_started = true;
        if (c->_hooks & Component::HookUpdate) {
            _updaters.push_back(c);
        }
        if (c->_hooks & Component::HookLateUpdate) {
            _lateUpdaters.push_back(c);
        }
        if (c->_hooks & Component::HookFixedUpdate) {
            _fixedUpdaters.push_back(c);
        }
        CallHook(*c, "Start", [&] { c->Start(); });
    }
}

ObjectBatch::ObjectBatch() { ++Engine::Current()._batchDepth; }

ObjectBatch::~ObjectBatch() { Engine::Current().EndBatch(); }

void Engine::EndBatch() {
    // Batches nest, and only the outermost one wakes the queue. The depth is already zero by then,
    // so components added by these hooks wake immediately.
    if (--_batchDepth > 0) {
        return;
    }
    // Every creation hook of the batch runs before any start hook, in creation order.
    std::vector<Component*> queued;
    queued.swap(_batchQueue);
    for (Component* c : queued) {
        Wake(*c);
    }
}

SceneObject& Engine::CreateObject(std::string name, Transform* parent) {
    Scene* scene = parent ? &parent->sceneObject().scene() : _scenes.activeScene();
    if (!scene) {
        // Before any scene is loaded, objects live with the kept ones.
        scene = &_scenes._kept;
    }
    auto object = std::make_unique<SceneObject>(std::move(name), *scene);
    SceneObject& o = *object;
    scene->_objects.push_back(std::move(object));
    if (parent) {
        o.transform().SetParent(parent, false);
    }
    return o;
}

void Engine::Destroy(SceneObject& o) {
    if (o._destroying) {
        return;
    }
    // Marking before the recursion makes repeated calls harmless and turns isActiveAndEnabled
    // false at once, though the memory lasts until the flush. A parent is queued ahead of its
    // children, so parent A gets its OnDestroy hooks before child B, unless B was already queued.
    o._destroying = true;
    _destroyQueue.push_back(&o);
    for (Transform* child : o.transform().children()) {
        Destroy(child->sceneObject());
    }
}

void Engine::Destroy(Component& c) {
    if (c._destroying) {
        return;
    }
    c._destroying = true;
    _componentDestroyQueue.push_back(&c);
}

void Engine::DontDestroyOnLoad(SceneObject& o) {
    if (o.transform().parent()) {
        Log::Warning("DontDestroyOnLoad only works for root objects: '" + o.name + "' has a parent");
        return;
    }
    MoveToScene(o, _scenes._kept);
}

void Engine::MoveToScene(SceneObject& o, Scene& target) {
    Scene& from = *o._scene;
    if (&from != &target) {
        auto it = std::find_if(from._objects.begin(), from._objects.end(),
                               [&](const std::unique_ptr<SceneObject>& p) { return p.get() == &o; });
        if (it != from._objects.end()) {
            target._objects.push_back(std::move(*it));
            from._objects.erase(it);
        }
        o._scene = &target;
    }
    o._keepOnLoad = &target == &_scenes._kept;
    for (Transform* child : o.transform().children()) {
        MoveToScene(child->sceneObject(), target);
    }
}

void Engine::DestroyNow(SceneObject& o) {
    // A separate first pass marks all components, so while one's hooks run its siblings already
    // report destroying and can no longer be enabled.
    for (auto& c : o._components) {
        c->_destroying = true;
    }
    for (auto& c : o._components) {
        Disable(*c);
        // OnDestroy pairs with Awake: a component on an object that was never active gets neither.
        if (c->_awoken) {
            CallHook(*c, "OnDestroy", [&] { c->OnDestroy(); });
        }
        _scheduler.StopRoutinesOf(*c);
        _scheduler.CancelInvokesOf(*c);
    }
}

void Engine::FlushDestroyed() {
    // OnDestroy may destroy more; keep going until nothing is queued.
    while (!_destroyQueue.empty() || !_componentDestroyQueue.empty()) {
        // The hooks below may call Destroy; with the queues swapped out, that does not change the
        // vectors being walked.
        std::vector<Component*> components;
        components.swap(_componentDestroyQueue);
        std::vector<SceneObject*> objects;
        objects.swap(_destroyQueue);

        for (Component* c : components) {
            if (c->sceneObject()._destroying) {
                continue; // goes with its object
            }
            Disable(*c);
            if (c->_awoken) {
                CallHook(*c, "OnDestroy", [&] { c->OnDestroy(); });
            }
            _scheduler.StopRoutinesOf(*c);
            _scheduler.CancelInvokesOf(*c);
        }
        for (SceneObject* o : objects) {
            DestroyNow(*o);
        }
        // Systems hear about the objects after the hooks have run but before the memory is freed,
        // so they can still read them while dropping their own references.
        for (FrameSystem* s : _systems) {
            for (SceneObject* o : objects) {
                s->ObjectDestroyed(*o);
            }
        }

        // These lists hold bare pointers, so marked components leave them before being freed
        // below; DestroyNow has set the mark on those that go with an object.
        auto gone = [](Component* c) { return c->_destroying; };
        std::erase_if(_updaters, gone);
        std::erase_if(_lateUpdaters, gone);
        std::erase_if(_fixedUpdaters, gone);
        std::erase_if(_pendingStart, gone);
        std::erase_if(_batchQueue, gone);

        for (Component* c : components) {
            SceneObject& o = c->sceneObject();
            if (o._destroying) {
                continue;
            }
            std::erase_if(o._components, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
        }
        for (SceneObject* o : objects) {
            o->transform().DetachFromParent();
            // Children still attached become roots; otherwise they would point at a freed parent.
            for (Transform* child : o->transform()._children) {
                child->_parent = nullptr;
            }
            o->transform()._children.clear();
        }
        auto isGone = [](const std::unique_ptr<SceneObject>& p) { return p->_destroying; };
        if (Scene* active = _scenes.activeScene()) {
            std::erase_if(active->_objects, isGone);
        }
        std::erase_if(_scenes._kept._objects, isGone);
    }
}

// ---- scenes ----

void Engine::UnloadActive() {
    Scene* active = _scenes.activeScene();
    if (!active) {
        return;
    }
    for (const auto& o : active->_objects) {
        // Kept objects are owned by another scene and so survive. Children reached again after
        // their parent are skipped by Destroy's own check.
        Destroy(*o);
    }
    FlushDestroyed();
}

bool Engine::BuildScene(int buildIndex) {
    UnloadActive();
    // The caller must pass a valid build list index; LoadSceneNow gets one from BuildIndexOf.
    const SceneManager::Entry& entry = _scenes._buildList[static_cast<std::size_t>(buildIndex)];
    _scenes._active = std::make_unique<Scene>(entry.name, buildIndex);
    bool built = true;
    {
        // The inner scope ends the batch before the result is looked at: Awake and OnEnable run
        // for what was created, even if building threw. On success they precede sceneLoaded, while
        // Start waits for RunStarts.
        ObjectBatch batch;
        if (entry.build) {
            try {
                entry.build(*_scenes._active);
            } catch (const std::exception& e) {
                Log::Error("Exception while building scene '" + entry.name + "': " + e.what());
                built = false;
            } catch (...) {
                Log::Error("Exception while building scene '" + entry.name + "'");
                built = false;
            }
        }
    }
    if (!built) {
        // Half a scene is no scene: nothing of it stays, and nobody is told it loaded.
        UnloadActive();
        return false;
    }
    Trace::Event("scene_loaded", {{"name", entry.name}});
    Scene& loaded = *_scenes._active;
    _scenes.sceneLoaded.Invoke(loaded);
    return true;
}

bool Engine::LoadSceneNow(std::string_view name) {
    const int index = _scenes.BuildIndexOf(name);
    if (index < 0) {
        Log::Error("Scene '" + std::string(name) + "' is not in the build list");
        return false;
    }
    return BuildScene(index);
}

void Engine::ApplySceneLoads() {
    if (_scenes._pending.empty()) {
        return;
    }
    // Only the first request advances, once per frame. With framesLeft 3 and progress starting at
    // 0, progress goes 0.3, 0.75, 0.9 and the scene is built on the third frame; 1 is reported
    // after the build. framesLeft must be at least 1, since it divides.
    auto& next = _scenes._pending.front();
    next.op->progress = std::min(0.9f, next.op->progress + 0.9f / static_cast<float>(next.framesLeft));
    if (--next.framesLeft > 0) {
        return;
    }
    // The operation is copied out and the entry erased first, because hooks run by BuildScene may
    // add to _pending and invalidate next.
    std::shared_ptr<SceneLoad> op = next.op;
    _scenes._pending.erase(_scenes._pending.begin());
    op->failed = !BuildScene(op->buildIndex);
    // A failed load also finishes, so waiting code has to look at failed as well as isDone.
    op->progress = 1.0f;
    op->isDone = true;
}

const char* AppPauseName(AppPause reason) {
    switch (reason) {
    case AppPause::System:
        return "system";
    case AppPause::Window:
        return "window";
    case AppPause::Background:
        return "background";
    case AppPause::FullScreenAd:
        return "ad";
    }
    return "unknown";
}

void Engine::HoldPause(AppPause reason) {
    // Each reason is one bit, so holds do not add up: holding Window twice needs one release. With
    // Window and Background held, releasing Window leaves the application paused.
    _pauseReasons |= static_cast<unsigned>(reason);
    SettlePause(reason);
}

void Engine::ReleasePause(AppPause reason) {
    _pauseReasons &= ~static_cast<unsigned>(reason);
    SettlePause(reason);
}

void Engine::SetApplicationPaused(bool paused) {
    if (paused) {
        HoldPause(AppPause::System);
    } else {
        ReleasePause(AppPause::System);
    }
}

void Engine::SettlePause(AppPause reason) {
    if (_settlingPause) {
        return; // the round of hooks running now looks again when it ends
    }
    _settlingPause = true;
    // Loops because a hook may change the reasons: if one releases the last reason while pausing,
    // the bits are 0 and _paused is true, so a second round announces the resume.
    while ((_pauseReasons != 0) != _paused) {
        const bool paused = !_paused;
        _paused = paused;
        Trace::Event("app_pause", {{"paused", paused}, {"reason", AppPauseName(reason)}});
        for (FrameSystem* s : std::vector<FrameSystem*>(_systems)) {
            s->ApplicationPaused(paused);
        }
        // Collected before calling, since hooks may create or destroy objects while ForEachObject
        // walks them. A Ref yields null once its component is gone. Disabled components are told
        // too.
        std::vector<Ref<Component>> awake;
        ForEachObject([&](SceneObject& o) {
            if (o.activeInHierarchy()) {
                for (const auto& c : o._components) {
                    if (c->_awoken && !c->_destroying) {
                        awake.emplace_back(c.get());
                    }
                }
            }
        });
        for (const Ref<Component>& ref : awake) {
            if (Component* c = ref.get()) {
                CallHook(*c, "OnApplicationPause", [&] { c->OnApplicationPause(paused); });
            }
        }
    }
    _settlingPause = false;
}

void Engine::PausedFrame(float realDeltaTime) {
    Time::_unscaledDeltaTime = realDeltaTime;
    // Scaled time and the scheduler stand still, but the main thread queue is still drained, so
    // posted work can release the pause.
    Time::_frameDeltaTime = Time::_deltaTime = 0.0f;
    Time::_realtime += realDeltaTime;
    Time::_pausedRealtime += realDeltaTime;
    _mainThread.Drain();
    for (FrameSystem* s : _systems) {
        s->PausedFrame(realDeltaTime);
    }
}

// ---- the frame ----

void Engine::Frame(float realDeltaTime) {
    if (_paused) {
        PausedFrame(realDeltaTime);
        return;
    }
    ++Time::_frameCount;
    Time::_unscaledDeltaTime = realDeltaTime;
    Time::_realtime += realDeltaTime;
    // The cap applies after scaling, so one long frame advances the game by at most
    // maximumDeltaTime and cannot set off a long run of physics steps.
    Time::_frameDeltaTime = std::min(realDeltaTime * Time::_timeScale, Time::maximumDeltaTime);
    Time::_deltaTime = Time::_frameDeltaTime;
    Time::_time += Time::_frameDeltaTime;

    // 1. Input and finished outside work.
    _mainThread.Drain();
    for (FrameSystem* s : _systems) {
        s->BeginFrame();
    }

    // 2. Physics steps for the scaled time that has passed.
    RunStarts();
    _fixedAccumulator += Time::_frameDeltaTime;
    constexpr double step = Time::fixedDeltaTime;
    // The remainder carries over: if the step were 0.02, 0.05 seconds accrued would run two steps
    // and keep 0.01. The small tolerance stops rounding error from delaying a due step to the next
    // frame.
    while (_fixedAccumulator >= step - 1e-9) {
        _fixedAccumulator -= step;
        Time::_inFixedStep = true;
        // Hooks reading the ordinary delta time get the step length here; the frame's value is
        // restored after each step.
        Time::_deltaTime = Time::fixedDeltaTime;
        for (FrameSystem* s : _systems) {
            s->PhysicsStep(Time::fixedDeltaTime);
        }
        for (std::size_t i = 0, n = _fixedUpdaters.size(); i < n; ++i) {
            Component* c = _fixedUpdaters[i];
            if (c->isActiveAndEnabled()) {
                CallHook(*c, "FixedUpdate", [&] { c->FixedUpdate(); });
            }
        }
        Time::_inFixedStep = false;
        Time::_deltaTime = Time::_frameDeltaTime;
    }

    // 3. Start, then Update.
    RunStarts();
    for (std::size_t i = 0, n = _updaters.size(); i < n; ++i) {
        Component* c = _updaters[i];
        if (c->isActiveAndEnabled()) {
            CallHook(*c, "Update", [&] { c->Update(); });
        }
    }

    // 4. Routines and delayed calls.
    _scheduler.ResumeTimed();
    _scheduler.RunDueInvokes();

    // 5. Navigation agents, then LateUpdate.
    for (FrameSystem* s : _systems) {
        s->LateStep(Time::_frameDeltaTime);
    }
    for (std::size_t i = 0, n = _lateUpdaters.size(); i < n; ++i) {
        Component* c = _lateUpdaters[i];
        if (c->isActiveAndEnabled()) {
            CallHook(*c, "LateUpdate", [&] { c->LateUpdate(); });
        }
    }

    // 6. Render, then the end of the frame.
    for (FrameSystem* s : _systems) {
        s->Render();
    }
    _scheduler.ResumeEndOfFrame();

    // 7. Destroyed objects go; a requested scene load takes effect.
    FlushDestroyed();
    // Loading last means a requested scene change does not pull objects away while this frame's
    // hooks are running.
    ApplySceneLoads();
}

// ---- free functions ----

SceneObject& CreateObject(std::string name, Transform* parent) {
    return Engine::Current().CreateObject(std::move(name), parent);
}
void Destroy(SceneObject& object) { Engine::Current().Destroy(object); }
void Destroy(Component& component) { Engine::Current().Destroy(component); }
void DontDestroyOnLoad(SceneObject& object) { Engine::Current().DontDestroyOnLoad(object); }

namespace {

// Active objects that are not being destroyed, active scene first.
template <typename Pred> std::vector<SceneObject*> FindObjects(Pred&& matches, bool firstOnly) {
    std::vector<SceneObject*> found;
    Engine::Current().ForEachObject([&](SceneObject& o) {
        // firstOnly stops collecting, not walking; its check comes first so matches is not called
        // again after a hit.
        if ((!firstOnly || found.empty()) && o.activeInHierarchy() && !o.destroying() && matches(o)) {
            found.push_back(&o);
        }
    });
    return found;
}

} // namespace

SceneObject* FindWithTag(std::string_view tag) {
    auto found = FindObjects([&](const SceneObject& o) { return o.tag == tag; }, true);
    return found.empty() ? nullptr : found.front();
}

std::vector<SceneObject*> FindObjectsWithTag(std::string_view tag) {
    return FindObjects([&](const SceneObject& o) { return o.tag == tag; }, false);
}

SceneObject* FindObject(std::string_view name) {
    auto found = FindObjects([&](const SceneObject& o) { return o.name == name; }, true);
    return found.empty() ? nullptr : found.front();
}

} // namespace engine
