#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/render/RenderComponent.h"

namespace engine {

// A view into the scene from its object's transform, as plain data: looks along the object's +z
// (forward) with +y up and +x to the right of the picture. The renderer reads it when there is a window.
class Camera : public RenderComponent<Camera> {
public:
    // Vertical, in degrees.
    float fieldOfView = 60.0f;
    float nearClipPlane = 0.1f;
    float farClipPlane = 500.0f;
    // When several cameras are live, the one with the highest depth is the view.
    float depth = 0.0f;

    // The screen in pixels when none is passed; independent of the input module.
    static inline glm::vec2 screenSize{1280.0f, 720.0f};

    // World to view space as GL expects it: x right, y up, looking down -z. The world's axes read as
    // left-handed on screen (+x right of +z), so this is a mirror and front faces wind the other way.
    glm::mat4 ViewMatrix() const;
    // GL clip space (depth -1..1); aspect is width / height.
    glm::mat4 ProjectionMatrix(float aspect) const;
    // Pixels from the bottom-left corner; z is the distance in front of the camera along its forward
    // axis, negative behind (x and y of a point behind come out mirrored, as the projection gives them).
    glm::vec3 WorldToScreenPoint(glm::vec3 world) const { return WorldToScreenPoint(world, screenSize); }
    glm::vec3 WorldToScreenPoint(glm::vec3 world, glm::vec2 screen) const;

    // The live (active and enabled) camera with the highest depth; on a tie, one on an object tagged
    // "MainCamera", else the first enabled. nullptr when there is none or no engine is running. Reads
    // the list of enabled cameras, not the scene: markers ask for it every frame.
    static Camera* main();
};

} // namespace engine
