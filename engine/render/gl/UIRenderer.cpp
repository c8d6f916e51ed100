#include "engine/render/gl/UIRenderer.h"

namespace engine::gl {

struct UIRenderer::Impl {
    GLTextureCache& textures;
    bool overlay = false;
    float lastFrameMs = 0.0f;
};

UIRenderer::UIRenderer(GLTextureCache& textures) : _impl(std::make_unique<Impl>(Impl{textures})) {}
UIRenderer::~UIRenderer() = default;

void UIRenderer::Draw(int /*width*/, int /*height*/) {}
void UIRenderer::SetFrameTimeOverlay(bool on) { _impl->overlay = on; }
bool UIRenderer::frameTimeOverlay() const { return _impl->overlay; }
void UIRenderer::ReportFrameTime(float milliseconds) { _impl->lastFrameMs = milliseconds; }

} // namespace engine::gl
