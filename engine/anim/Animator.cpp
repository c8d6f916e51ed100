/*
 * Runs a state machine that several objects can share, keeping this object's own state, clock and
 * parameter values. Every parameter type is stored as a float, in an array with the same indices
 * as the controller's parameter list. The public setters and getters go through Lookup, which
 * calls Bind first, so a swapped controller takes effect at the next call of either kind.
 * LateUpdate then reads those values to choose a transition.
 */
#include "engine/anim/Animator.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

std::string_view TypeName(AnimatorParameterType type) {
    switch (type) {
    case AnimatorParameterType::Float:
        return "float";
    case AnimatorParameterType::Int:
        return "int";
    case AnimatorParameterType::Bool:
        return "bool";
    case AnimatorParameterType::Trigger:
        return "trigger";
    }
    return "?";
}

} // namespace

bool Animator::Bind() const {
    // Compares pointers, so assigning the same controller again resets nothing. `_bound` shares
    // ownership, which keeps the old controller alive, and the references handed out from it
    // valid, until the next rebind.
    if (runtimeAnimatorController != _bound) {
        _bound = runtimeAnimatorController;
        _values.assign(_bound ? _bound->parameters().size() : 0, 0.0f);
        _state = _bound ? _bound->entryState() : -1;
        _time = 0.0f;
    }
    return _bound != nullptr;
}

int Animator::Lookup(std::string_view name, AnimatorParameterType type) const {
    if (!Bind()) {
        return -1;
    }
    const int i = _bound->FindParameter(name);
    if (i >= 0 && _bound->parameters()[static_cast<std::size_t>(i)].type == type) {
        return i;
    }
    // The list holds names only and survives a controller swap, so a name that has warned once
    // stays quiet afterwards, even when asked for as another type.
    if (std::find(_warned.begin(), _warned.end(), name) == _warned.end()) {
        _warned.emplace_back(name);
        Log::Warning(DisplayName() + ": no " + std::string(TypeName(type)) + " parameter '" + std::string(name) + "'");
    }
    return -1;
}

void Animator::Set(std::string_view name, AnimatorParameterType type, float value) {
    if (const int i = Lookup(name, type); i >= 0) {
        _values[static_cast<std::size_t>(i)] = value;
    }
}

float Animator::Get(std::string_view name, AnimatorParameterType type) const {
    const int i = Lookup(name, type);
    return i >= 0 ? _values[static_cast<std::size_t>(i)] : 0.0f;
}

void Animator::SetTrigger(std::string_view name) {
    Set(name, AnimatorParameterType::Trigger, 1.0f);
}
void Animator::ResetTrigger(std::string_view name) {
    Set(name, AnimatorParameterType::Trigger, 0.0f);
}
bool Animator::IsTriggerSet(std::string_view name) const {
    return Get(name, AnimatorParameterType::Trigger) != 0.0f;
}
void Animator::SetBool(std::string_view name, bool value) {
    Set(name, AnimatorParameterType::Bool, value ? 1.0f : 0.0f);
}
bool Animator::GetBool(std::string_view name) const {
    return Get(name, AnimatorParameterType::Bool) != 0.0f;
}
void Animator::SetFloat(std::string_view name, float value) {
    Set(name, AnimatorParameterType::Float, value);
}
float Animator::GetFloat(std::string_view name) const {
    return Get(name, AnimatorParameterType::Float);
}
void Animator::SetInteger(std::string_view name, int value) {
    Set(name, AnimatorParameterType::Int, static_cast<float>(value));
}
int Animator::GetInteger(std::string_view name) const {
    return static_cast<int>(Get(name, AnimatorParameterType::Int));
}

const std::vector<AnimatorParameter>& Animator::parameters() const {
    // A static empty list lets the method return a reference when there is no controller.
    static const std::vector<AnimatorParameter> none;
    return Bind() ? _bound->parameters() : none;
}

std::vector<AnimationClip> Animator::clips() const {
    return Bind() ? _bound->clips() : std::vector<AnimationClip>{};
}

const std::string& Animator::currentStateName() const {
    static const std::string none;
    return Bind() ? _bound->states()[static_cast<std::size_t>(_state)].name : none;
}

float Animator::stateTime() const {
    return Bind() ? _time : 0.0f;
}

void Animator::LateUpdate() {
    if (!Bind()) {
        return;
    }
    _time += Time::deltaTime();
    const AnimationClip& clip = _bound->states()[static_cast<std::size_t>(_state)].clip;
    for (const AnimatorTransition& t : _bound->transitions()) {
        if (t.from != AnimatorTransition::ANY_STATE && t.from != _state) {
            continue;
        }
        // Null only for clip-end transitions: Build refuses a trigger or bool transition without a
        // matching parameter, so the two cases that dereference it have a value.
        float* value = t.parameter >= 0 ? &_values[static_cast<std::size_t>(t.parameter)] : nullptr;
        bool pass = false;
        switch (t.when) {
        case AnimatorTransition::When::Trigger:
            pass = *value != 0.0f;
            break;
        case AnimatorTransition::When::Bool:
            // Without the check on the target, an any-state transition on a bool that stays true
            // would pass every frame and, through the return below, block all transitions after
            // it.
            pass = (*value != 0.0f) == t.value && t.to != _state;
            break;
        case AnimatorTransition::When::ClipEnd:
            // The clip's `loop` flag plays no part. Time past the end is dropped: with a length of
            // 1.0 and frames of 0.4 s it passes at 1.2, and the next state starts at 0, not 0.2.
            pass = _time >= clip.length;
            break;
        }
        if (!pass) {
            continue;
        }
        if (t.when == AnimatorTransition::When::Trigger) {
            *value = 0.0f;
        }
        if (t.to != _state || t.when == AnimatorTransition::When::ClipEnd) {
            _state = t.to;
            _time = 0.0f;
        }
        // Triggers that were not reached stay set for a later frame.
        return;
    }
}

} // namespace engine
