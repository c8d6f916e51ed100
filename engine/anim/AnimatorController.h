#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"

namespace engine {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type;
};

struct AnimatorState {
    std::string name;
    AnimationClip clip;
};

struct AnimatorTransition {
    static constexpr int ANY_STATE = -1;
    enum class When { Trigger, Bool, ClipEnd };

    int from = ANY_STATE; // a state index
    int to = 0;
    When when = When::Trigger;
    int parameter = -1; // index into parameters() for Trigger and Bool
    bool value = true;  // the bool value that lets it through
};

// A state machine shared by every animator that plays it; immutable once built.
//
//   auto controller = AnimatorController::Builder()
//                         .Parameter("Run", AnimatorParameterType::Trigger)
//                         .State("idle", {"Idle", 1.0f, true})
//                         .State("run", {"Run", 0.6f, true})
//                         .OnTrigger(AnimatorController::ANY_STATE, "run", "Run")
//                         .Build();
class AnimatorController {
public:
    // The `from` name that stands for every state.
    static constexpr std::string_view ANY_STATE = "Any State";

    class Builder {
    public:
        Builder& Parameter(std::string name, AnimatorParameterType type);
        // The first state is the entry state unless Entry names another.
        Builder& State(std::string name, AnimationClip clip);
        Builder& Entry(std::string state);
        // Taken when the trigger is set (and consumes it).
        Builder& OnTrigger(std::string_view from, std::string_view to, std::string_view trigger);
        // Taken while the bool has `value`.
        Builder& OnBool(std::string_view from, std::string_view to, std::string_view name, bool value);
        // Taken once `from` has played its clip through once (the end of a clip that does not loop).
        Builder& OnClipEnd(std::string_view from, std::string_view to);
        // Throws std::invalid_argument for an unknown state or parameter, a parameter of the wrong
        // type, a duplicate name, or no states at all.
        std::shared_ptr<const AnimatorController> Build() const;

    private:
        struct PendingTransition {
            std::string from, to, parameter;
            AnimatorTransition::When when;
            bool value;
        };
        std::vector<AnimatorParameter> _parameters;
        std::vector<AnimatorState> _states;
        std::vector<PendingTransition> _transitions;
        std::string _entry;
    };

    const std::vector<AnimatorParameter>& parameters() const { return _parameters; }
    const std::vector<AnimatorState>& states() const { return _states; }
    // Any-state transitions first, then in the order they were added.
    const std::vector<AnimatorTransition>& transitions() const { return _transitions; }
    int entryState() const { return _entry; }
    // The clip of every state, in state order.
    std::vector<AnimationClip> clips() const;

    // -1 when there is none.
    int FindState(std::string_view name) const;
    int FindParameter(std::string_view name) const;

private:
    AnimatorController() = default;

    std::vector<AnimatorParameter> _parameters;
    std::vector<AnimatorState> _states;
    std::vector<AnimatorTransition> _transitions;
    int _entry = 0;
};

} // namespace engine
