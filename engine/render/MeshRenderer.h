#pragma once

#include <glm/vec4.hpp>
#include <memory>
#include <string>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderComponent.h"

namespace engine {

// Draws a mesh at its object's transform with a colour and an optional named texture.
// Plain data: the renderer reads it when there is a window.
class MeshRenderer : public RenderComponent<MeshRenderer> {
public:
    std::shared_ptr<const Mesh> mesh;
    glm::vec4 color{1.0f};
    std::string texture; // a texture path the renderer resolves; empty = plain colour
    // When set, its "_MainTex" and "_Color" are used instead of `texture` and `color`.
    std::shared_ptr<Material> material;
    bool castsLight = false;
};

} // namespace engine
