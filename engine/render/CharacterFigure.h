#pragma once

#include <glm/vec4.hpp>
#include <memory>
#include <string>

#include "engine/render/RenderComponent.h"
#include "engine/render/Texture.h"

namespace engine {

// A simple low-poly figure (body, head, arms, legs) standing on its object's position and facing its
// forward axis. Its pose follows the Animator on the same object: the current state's name picks
// the walk, run or die motion through `motionStates`, anything else (and no Animator) is idle, and
// the state's time drives the swing. Plain data: the renderer reads it when there is a window.
class CharacterFigure : public RenderComponent<CharacterFigure> {
public:
    // The Animator state names of the three moving motions, as the game's state machine calls them.
    // An empty name matches no state.
    struct MotionStates {
        std::string walk;
        std::string run;
        std::string die;
    };

    glm::vec4 color{0.8f, 0.6f, 0.4f, 1.0f};
    // Optional picture for the figure's front (the character's portrait on its chest and face).
    std::shared_ptr<const Texture> skin;
    float height = 1.8f;
    MotionStates motionStates;
};

} // namespace engine
