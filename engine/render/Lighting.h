#pragma once

#include <glm/vec3.hpp>

#include "engine/render/RenderComponent.h"

namespace engine {

// A point light at its object's position.
class PointLight : public RenderComponent<PointLight> {
public:
    glm::vec3 color{1.0f};
    float range = 10.0f;
    float intensity = 1.0f;
};

// A cone of light along its object's forward axis (the player's torch); the renderer uses the first
// one enabled.
class SpotLight : public RenderComponent<SpotLight> {
public:
    glm::vec3 color{1.0f};
    float range = 20.0f;
    float spotAngle = 50.0f; // full cone angle, degrees
    float intensity = 1.0f;
};

// The scene's ambient light and distance fog; the renderer uses the first one enabled.
class SceneLighting : public RenderComponent<SceneLighting> {
public:
    glm::vec3 ambient{0.3f};
    glm::vec3 fogColor{0.0f};
    float fogStart = 10.0f;
    float fogEnd = 50.0f;
};

} // namespace engine
