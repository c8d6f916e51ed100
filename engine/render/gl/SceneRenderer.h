#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/render/gl/GLTextureCache.h"

namespace engine {
class Camera;
}

namespace engine::gl {

// Draws the 3D scene of the running engine through a camera into the bound framebuffer: lit meshes
// (static level geometry in one batch, moving ones one by one), character figures, cut-out
// billboards, then the full-screen effects blended over the picture in the order they were enabled.
// The batch is drawn nearest first, without what lies outside the view or past the fog's end, and
// with a cheaper shader where the torch's cone cannot reach: the same picture for less shading.
// It reads only the render components that are enabled on active objects (RenderComponent).
// Lighting: the first enabled SceneLighting's ambient and linear fog (its fog colour is also the
// clear colour; none: no fog, full ambient), point lights per vertex (all of them baked into the
// batch, the SceneShaders::MAX_POINT_LIGHTS nearest the camera on moving meshes and figures) and the
// first enabled spot light per pixel. Billboards are unlit but fogged. Needs a current GL 3.3 context
// for its whole life.
class SceneRenderer {
public:
    explicit SceneRenderer(GLTextureCache& textures);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // With no camera (or no running engine), clears to black.
    void Draw(const Camera* camera, int width, int height);

    // What the last Draw did.
    struct Stats {
        int drawCalls = 0;
        int batchedMeshes = 0; // meshes inside the static batch
        int batchVertices = 0;
        int batchChunks = 0;   // columns of the batch (BatchOrder)
        int visibleChunks = 0; // of those, the ones in the camera's view
        int movingMeshes = 0;  // meshes drawn one by one
        int billboards = 0;
        int figures = 0;
        int effects = 0;
        int pointLights = 0;
        int batchRebuilds = 0; // since the renderer was made
    };
    const Stats& stats() const;

    // A mesh renderer's texture value as a path: "brick" -> "brick.png" in the surfaces folder
    // (TextureFolders); a value with '/' or '.' is a path already.
    static std::string TexturePath(std::string_view texture);

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

} // namespace engine::gl
