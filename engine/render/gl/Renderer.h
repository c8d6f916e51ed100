#pragma once

#include <memory>

#include "engine/render/gl/GLTextureCache.h"
#include "engine/render/gl/SceneRenderer.h"
#include "engine/render/gl/UIRenderer.h"

namespace engine::gl {

// The whole picture of a frame: the scene through the main camera, its effects, then the UI.
// Needs a current GL 3.3 context; draws into whatever framebuffer is bound.
//
//   Renderer renderer;
//   renderer.Render(width, height);   // after the frame's LateUpdate
class Renderer {
public:
    Renderer();

    void Render(int width, int height);

    GLTextureCache& textures() { return _textures; }
    SceneRenderer& scene() { return _scene; }
    UIRenderer& ui() { return _ui; }

private:
    GLTextureCache _textures;
    SceneRenderer _scene;
    UIRenderer _ui;
};

} // namespace engine::gl
