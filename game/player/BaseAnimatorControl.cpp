/*
 * Wraps an animator so that one name starts an animation and yields its duration. The parameter
 * list is cached, because every new trigger first resets all the others; the cache is filled on
 * waking, on a controller change or at the first trigger. A missing animator is tolerated
 * throughout.
 */
#include "game/player/BaseAnimatorControl.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

void BaseAnimatorControl::Awake() {
    if (!animator) {
        animator = sceneObject().GetComponent<engine::Animator>();
    }
    if (animator) {
        animatorParameters = animator->parameters();
        parametersCached = true;
    }
}

float BaseAnimatorControl::SetTrigger(const std::string& name) {
    // Resetting comes first: an earlier trigger still pending could otherwise fire after this one.
    ClearAllTrigger();
    if (animator) {
        animator->SetTrigger(name);
    }
    // The trigger's name doubles as the clip's: "Die" on the character's controller gives 1.5, a
    // name without a clip 0.
    const std::optional<engine::AnimationClip> clip = FindAnimation(name);
    return clip ? clip->length : 0.0f;
}

void BaseAnimatorControl::SetBool(const std::string& name, bool value) {
    if (animator) {
        animator->SetBool(name, value);
    }
}

void BaseAnimatorControl::SetRuntimeAnimatorController(std::shared_ptr<const engine::AnimatorController> controller) {
    if (!animator) {
        engine::Log::Warning(DisplayName() + ": no animator to give a controller to");
        return;
    }
    animator->runtimeAnimatorController = std::move(controller);
    // The cached list described the previous controller, whose triggers may differ.
    animatorParameters = animator->parameters();
    parametersCached = true;
}

void BaseAnimatorControl::ClearAllTrigger() {
    engine::Animator* a = animator.get();
    // Without an animator there is nothing to fetch or reset: said once per call, play goes on.
    if (!parametersCached) {
        if (!a) {
            engine::Log::Info("HERRE");
            return;
        }
        animatorParameters = a->parameters();
        parametersCached = true;
    }
    for (const engine::AnimatorParameter& p : animatorParameters) {
        if (p.type == engine::AnimatorParameterType::Trigger) {
            // Reached when the list was cached earlier but the animator has since gone.
            if (!a) {
                engine::Log::Info("HERRE");
                return;
            }
            a->ResetTrigger(p.name);
        }
    }
}

std::optional<engine::AnimationClip> BaseAnimatorControl::FindAnimation(const std::string& name) const {
    if (animator) {
        for (engine::AnimationClip& clip : animator->clips()) {
            if (clip.name == name) {
                return std::move(clip);
            }
        }
    }
    return std::nullopt;
}
