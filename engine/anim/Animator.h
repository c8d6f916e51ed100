#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"

namespace engine {

// Plays a controller's state machine on its object. Transitions are looked at once a frame in
// LateUpdate, after every Update and routine of the frame had its say, and at most one is taken per
// frame: any-state transitions first, then the current state's, in the order they were built.
// A trigger stays set until a transition takes it (or it is reset). A trigger or bool transition into
// the state already playing does not restart it (the trigger is still used up); a clip-end
// transition back to its own state replays it.
// Unknown parameter names and parameters of another type log a warning (once per name) and are
// ignored; with no controller every call is ignored. Swapping the controller starts over at its
// entry state with every parameter cleared.
class Animator : public Component {
public:
    std::shared_ptr<const AnimatorController> runtimeAnimatorController;

    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool IsTriggerSet(std::string_view name) const;
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;

    // The controller's parameters; empty without one.
    const std::vector<AnimatorParameter>& parameters() const;
    std::vector<AnimationClip> clips() const;
    // Empty without a controller.
    const std::string& currentStateName() const;
    // Seconds since the current state began (scaled time; keeps counting past the clip's end).
    float stateTime() const;

    void LateUpdate() override;

private:
    // Picks up a swapped controller; false when there is none.
    bool Bind() const;
    // The parameter's index, or -1 after a warning.
    int Lookup(std::string_view name, AnimatorParameterType type) const;
    void Set(std::string_view name, AnimatorParameterType type, float value);
    float Get(std::string_view name, AnimatorParameterType type) const;

    // Runtime state follows the public controller field, so const reads may rebind.
    mutable std::shared_ptr<const AnimatorController> _bound;
    mutable std::vector<float> _values;
    mutable int _state = -1;
    mutable float _time = 0.0f;
    mutable std::vector<std::string> _warned;
};

} // namespace engine
