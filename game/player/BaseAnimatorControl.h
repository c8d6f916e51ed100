#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

// Drives the animator of its object by name. Every trigger request first clears the pending ones,
// so only the latest request of a frame is acted on.
class BaseAnimatorControl : public engine::Component {
public:
    // Found on this object when waking, unless a template set it before.
    engine::Ref<engine::Animator> animator;
    // The animator's parameters as last fetched.
    std::vector<engine::AnimatorParameter> animatorParameters;
    bool parametersCached = false;

    void Awake() override;
    // Clears every trigger, sets this one, and returns the length in seconds of the controller's clip
    // of the same name (0 when it has none). Without an animator only the clearing is tried.
    float SetTrigger(const std::string& name);
    void SetBool(const std::string& name, bool value);
    // Swaps the animator's controller and fetches its parameters again.
    void SetRuntimeAnimatorController(std::shared_ptr<const engine::AnimatorController> controller);
    // Resets every trigger parameter (fetching the list first if needed). When the animator is
    // missing or gone, that is logged as the info line "HERRE" and nothing else happens.
    void ClearAllTrigger();
    // The first clip of the animator's controller with this name.
    std::optional<engine::AnimationClip> FindAnimation(const std::string& name) const;
};
