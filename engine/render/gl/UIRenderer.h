#pragma once

#include <memory>

#include "engine/render/gl/GLTextureCache.h"

namespace engine::gl {

// Draws every enabled canvas of the running engine over the bound framebuffer, bottom canvas first,
// and the frame-time overlay when it is on.
class UIRenderer {
public:
    explicit UIRenderer(GLTextureCache& textures);
    ~UIRenderer();
    UIRenderer(const UIRenderer&) = delete;
    UIRenderer& operator=(const UIRenderer&) = delete;

    void Draw(int width, int height);

    // The overlay shows the last frames' times in milliseconds in a corner.
    void SetFrameTimeOverlay(bool on);
    bool frameTimeOverlay() const;
    // The last frame's cost, for the overlay.
    void ReportFrameTime(float milliseconds);

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

} // namespace engine::gl
