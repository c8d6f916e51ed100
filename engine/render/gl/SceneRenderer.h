#pragma once

#include <memory>

#include "engine/render/gl/GLTextureCache.h"

namespace engine {
class Camera;
}

namespace engine::gl {

// Draws the 3D scene of the running engine through a camera into the bound framebuffer: lit meshes,
// billboards, character figures, then the enabled full-screen effects.
class SceneRenderer {
public:
    explicit SceneRenderer(GLTextureCache& textures);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // With no camera, clears to black.
    void Draw(const Camera* camera, int width, int height);

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

} // namespace engine::gl
