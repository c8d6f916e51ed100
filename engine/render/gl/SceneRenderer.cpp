#include "engine/render/gl/SceneRenderer.h"

#include <epoxy/gl.h>

namespace engine::gl {

struct SceneRenderer::Impl {
    GLTextureCache& textures;
};

SceneRenderer::SceneRenderer(GLTextureCache& textures) : _impl(std::make_unique<Impl>(Impl{textures})) {}
SceneRenderer::~SceneRenderer() = default;

void SceneRenderer::Draw(const Camera* /*camera*/, int width, int height) {
    glViewport(0, 0, width, height);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

} // namespace engine::gl
