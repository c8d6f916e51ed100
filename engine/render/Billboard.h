#pragma once

#include <glm/vec2.hpp>
#include <memory>

#include "engine/render/Material.h"
#include "engine/render/RenderComponent.h"

namespace engine {

// A flat picture that always faces the camera, standing on its object's position. The material's
// "_MainTex" is the picture and "_MaskTex" (red channel) says which of its pixels are drawn; with no
// mask the picture's own alpha does. Plain data: the renderer reads it when there is a window.
class Billboard : public RenderComponent<Billboard> {
public:
    std::shared_ptr<Material> material;
    // Width and height in world units; the bottom edge sits at the object's position + lift.
    glm::vec2 size{2.0f, 2.0f};
    float lift = 0.0f;
    // Turns about the vertical axis only, so a tall picture stays upright when seen from above.
    bool upright = true;
};

} // namespace engine
