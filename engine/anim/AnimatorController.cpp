/*
 * Turns a state machine described by names into one that runs on indices. The builder's calls only
 * collect what they are given, and Build does all the checking and resolves each name to its
 * position in the state or parameter list. The finished controller is handed out as const, so
 * animators can share it while keeping their own playing state elsewhere.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>
#include <stdexcept>

namespace engine {

AnimatorController::Builder& AnimatorController::Builder::Parameter(std::string name, AnimatorParameterType type) {
    _parameters.push_back({std::move(name), type});
    return *this;
}

AnimatorController::Builder& AnimatorController::Builder::State(std::string name, AnimationClip clip) {
    _states.push_back({std::move(name), std::move(clip)});
    return *this;
}

AnimatorController::Builder& AnimatorController::Builder::Entry(std::string state) {
    _entry = std::move(state);
    return *this;
}

AnimatorController::Builder& AnimatorController::Builder::OnTrigger(std::string_view from, std::string_view to,
                                                                    std::string_view trigger) {
    // Names are stored unresolved, so a transition may be added before the states and parameter it
    // mentions.
    _transitions.push_back(
        {std::string(from), std::string(to), std::string(trigger), AnimatorTransition::When::Trigger, true});
    return *this;
}

AnimatorController::Builder& AnimatorController::Builder::OnBool(std::string_view from, std::string_view to,
                                                                 std::string_view name, bool value) {
    _transitions.push_back(
        {std::string(from), std::string(to), std::string(name), AnimatorTransition::When::Bool, value});
    return *this;
}

AnimatorController::Builder& AnimatorController::Builder::OnClipEnd(std::string_view from, std::string_view to) {
    // The parameter name stays empty because Build looks none up for a clip end.
    _transitions.push_back({std::string(from), std::string(to), {}, AnimatorTransition::When::ClipEnd, true});
    return *this;
}

// Works on copies and leaves the builder unchanged, so it can be extended and built again. Each
// failure throws, so no half-built controller gets out.
std::shared_ptr<const AnimatorController> AnimatorController::Builder::Build() const {
    auto fail = [](const std::string& what) { throw std::invalid_argument("AnimatorController: " + what); };
    // The constructor is private, which rules out make_shared; the nested Builder may call it.
    std::shared_ptr<AnimatorController> c(new AnimatorController());
    c->_parameters = _parameters;
    c->_states = _states;
    if (c->_states.empty()) {
        fail("no states");
    }
    for (std::size_t i = 0; i < _parameters.size(); ++i) {
        // The search returns the first match, so a repeat betrays itself: with "Run" at 0 and 2,
        // looking up the one at 2 gives 0.
        if (c->FindParameter(_parameters[i].name) != static_cast<int>(i)) {
            fail("parameter '" + _parameters[i].name + "' declared twice");
        }
    }
    for (std::size_t i = 0; i < _states.size(); ++i) {
        // A state with the reserved name could not be told from the any-state marker in a
        // transition's `from`.
        if (c->FindState(_states[i].name) != static_cast<int>(i) || _states[i].name == ANY_STATE) {
            fail("state name '" + _states[i].name + "' used twice or reserved");
        }
    }
    // With no entry named, `_entry` keeps its default 0, the first state.
    if (!_entry.empty()) {
        c->_entry = c->FindState(_entry);
        if (c->_entry < 0) {
            fail("unknown entry state '" + _entry + "'");
        }
    }
    auto stateIndex = [&](const std::string& name) {
        const int i = c->FindState(name);
        if (i < 0) {
            fail("unknown state '" + name + "'");
        }
        return i;
    };
    for (const PendingTransition& p : _transitions) {
        AnimatorTransition t;
        t.from = p.from == ANY_STATE ? AnimatorTransition::ANY_STATE : stateIndex(p.from);
        // The any-state name is not accepted as a target: no state can bear it, so the lookup
        // fails.
        t.to = stateIndex(p.to);
        t.when = p.when;
        t.value = p.value;
        // Clip-end transitions skip this and keep parameter -1, which Animator::LateUpdate turns
        // into a null value pointer.
        if (p.when != AnimatorTransition::When::ClipEnd) {
            t.parameter = c->FindParameter(p.parameter);
            const auto wanted = p.when == AnimatorTransition::When::Trigger ? AnimatorParameterType::Trigger
                                                                            : AnimatorParameterType::Bool;
            if (t.parameter < 0 || c->_parameters[static_cast<std::size_t>(t.parameter)].type != wanted) {
                fail("transition to '" + p.to + "' needs a " +
                     (wanted == AnimatorParameterType::Trigger ? "trigger" : "bool") + " named '" + p.parameter + "'");
            }
        } else if (t.from == AnimatorTransition::ANY_STATE) {
            fail("a clip-end transition needs a state to start from");
        }
        c->_transitions.push_back(t);
    }
    // LateUpdate takes the first transition that passes, so this order is the priority. Stability
    // keeps the order of adding within both groups: idle to run, any to hit, run to idle, any to
    // die becomes any to hit, any to die, idle to run, run to idle.
    std::stable_partition(c->_transitions.begin(), c->_transitions.end(),
                          [](const AnimatorTransition& t) { return t.from == AnimatorTransition::ANY_STATE; });
    return c;
}

std::vector<AnimationClip> AnimatorController::clips() const {
    std::vector<AnimationClip> out;
    out.reserve(_states.size());
    for (const AnimatorState& s : _states) {
        out.push_back(s.clip);
    }
    return out;
}

// Returns the lowest matching index, which the duplicate check in Build relies on.
int AnimatorController::FindState(std::string_view name) const {
    for (std::size_t i = 0; i < _states.size(); ++i) {
        if (_states[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Also runs on every parameter access of an Animator, as a linear, case-sensitive search.
int AnimatorController::FindParameter(std::string_view name) const {
    for (std::size_t i = 0; i < _parameters.size(); ++i) {
        if (_parameters[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

} // namespace engine
