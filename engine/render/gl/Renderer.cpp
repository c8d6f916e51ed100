/*
 * Draws the scene first and the UI over it, both through one texture cache.
 */
#include "engine/render/gl/Renderer.h"

#include "engine/render/Camera.h"

namespace engine::gl {

Renderer::Renderer() : _scene(_textures), _ui(_textures) {}

void Renderer::Render(int width, int height) {
    _scene.Draw(Camera::main(), width, height);
    _ui.Draw(width, height);
}

} // namespace engine::gl
