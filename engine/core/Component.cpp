/*
 * Forwards a component's requests to the current engine and its scheduler, passing itself as the
 * owner so that its routines and delayed calls can be found again and dropped together. Those
 * calls need a running Engine, and the state checks need the component to be attached to an
 * object.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeName.h"

namespace engine {

Component::~Component() { MarkGone(); }

Transform& Component::transform() const { return _object->transform(); }

bool Component::isActiveAndEnabled() const {
    return _enabled && !_destroying && _object->activeInHierarchy() && !_object->destroying();
}

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) {
        return;
    }
    // The flag changes first because Engine::Enable returns early while it is still false.
    _enabled = enabled;
    if (enabled) {
        Engine::Current().Enable(*this);
    } else {
        Engine::Current().Disable(*this);
    }
}

std::string Component::DisplayName() const {
    return DemangledName(typeid(*this)) + " on '" + (_object ? _object->name : std::string("?")) + "'";
}

std::uint64_t Component::Invoke(std::function<void()> fn, float seconds) {
    // A zero interval makes the call run once.
    return Engine::Current().scheduler().Invoke(*this, std::move(fn), seconds, 0.0f);
}

std::uint64_t Component::InvokeRepeating(std::function<void()> fn, float delay, float interval) {
    return Engine::Current().scheduler().Invoke(*this, std::move(fn), delay, interval);
}

void Component::CancelInvoke(std::uint64_t id) { Engine::Current().scheduler().CancelInvoke(id); }
void Component::CancelInvoke() { Engine::Current().scheduler().CancelInvokesOf(*this); }
bool Component::IsInvoking() const { return Engine::Current().scheduler().HasInvokes(*this); }

RoutineId Component::StartRoutine(Routine routine) {
    // _enabled is not checked, so a disabled component on an active object can still start a
    // routine.
    if (_destroying || !_object->activeInHierarchy()) {
        // As the engine would: a routine cannot run on an inactive object.
        return 0;
    }
    return Engine::Current().scheduler().Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineId id) { Engine::Current().scheduler().Stop(id); }
void Component::StopAllRoutines() { Engine::Current().scheduler().StopRoutinesOf(*this); }

} // namespace engine
