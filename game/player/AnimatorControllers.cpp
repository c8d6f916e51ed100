/*
 * Describes two state machines as data: triggers, states with their clips, and the transitions
 * between them. Each is assembled on the first request and handed out as a shared pointer to
 * const, so all users of one machine hold the same description and cannot alter it through that
 * pointer. Trigger and clip names match, which lets one name both start a state and look up its
 * clip's length.
 */
#include "game/player/AnimatorControllers.h"

using engine::AnimatorController;
using engine::AnimatorParameterType;

// Transitions start from any state, die included, so it is up to the sender of triggers whether a
// figure stays down. "Die" does not loop.
std::shared_ptr<const AnimatorController> AnimatorControllers::Character() {
    static const auto controller = AnimatorController::Builder()
                                       .Parameter("Idle", AnimatorParameterType::Trigger)
                                       .Parameter("Walk", AnimatorParameterType::Trigger)
                                       .Parameter("Run", AnimatorParameterType::Trigger)
                                       .Parameter("Die", AnimatorParameterType::Trigger)
                                       .State(IDLE_STATE, {"Idle", 1.0f, true})
                                       .State(WALK_STATE, {"Walk", 0.8f, true})
                                       .State(RUN_STATE, {"Run", 0.6f, true})
                                       .State(DIE_STATE, {"Die", 1.5f, false})
                                       .OnTrigger(AnimatorController::ANY_STATE, IDLE_STATE, "Idle")
                                       .OnTrigger(AnimatorController::ANY_STATE, WALK_STATE, "Walk")
                                       .OnTrigger(AnimatorController::ANY_STATE, RUN_STATE, "Run")
                                       .OnTrigger(AnimatorController::ANY_STATE, DIE_STATE, "Die")
                                       .Build();
    return controller;
}

std::shared_ptr<const AnimatorController> AnimatorControllers::CameraRig() {
    // Idle is the entry state, and nothing but its place as the first state marks it here.
    static const auto controller = AnimatorController::Builder()
                                       .Parameter("Idle", AnimatorParameterType::Trigger)
                                       .Parameter("Run", AnimatorParameterType::Trigger)
                                       .State("idle", {"Idle", 1.0f, true})
                                       .State("run", {"Run", 0.6f, true})
                                       .OnTrigger(AnimatorController::ANY_STATE, "idle", "Idle")
                                       .OnTrigger(AnimatorController::ANY_STATE, "run", "Run")
                                       .Build();
    return controller;
}
