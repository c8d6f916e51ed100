#pragma once

#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/Mesh.h"
#include "engine/render/gl/BatchOrder.h"
#include "engine/render/gl/GLMesh.h"

namespace engine::gl {

// One mesh to draw this frame, as the scene renderer resolved it.
struct MeshDraw {
    const void* key = nullptr; // who draws it (the renderer component), stable across frames
    std::shared_ptr<const Mesh> mesh;
    glm::mat4 world{1.0f};
    glm::vec4 color{1.0f};
    unsigned texture = 0;
};

// A point light as the batch bakes it.
struct BakedLight {
    glm::vec3 position{0.0f};
    float range = 0.0f;
    glm::vec3 color{0.0f}; // colour x intensity
    bool operator==(const BakedLight&) const = default;
};

// Level geometry and its lights never move, so the geometry is pre-transformed into one buffer with
// the point lights baked into its vertices, and drawn with one call per texture. Quads (pairs of
// triangles as boxes make them) are cut into cells of at most CELL metres so the baked light has
// that resolution. A renderer joins the batch when first seen and leaves it for good the first time
// its world matrix changes (doors, spinning coins); the buffer is rebuilt only when the batched set
// or the lights change, and only new or changed meshes are cut and baked again. Each frame the
// triangles are put in front-to-back order for the camera, without those outside its view (BatchOrder).
class StaticBatch {
public:
    static constexpr float CELL = 2.0f;

    using Range = BatchOrder::Range;

    // Feeds this frame's draws and point lights; the draws that have moved are listed in `moving`
    // (pointers into `draws`).
    void Sync(const std::vector<MeshDraw>& draws, const std::vector<BakedLight>& lights,
              std::vector<const MeshDraw*>& moving);

    // Orders the buffer's triangles for this view; call after Sync, before drawing.
    // Ordered for this view; with a cone, the ranges it cannot reach come apart (Range::inCone).
    void Order(const glm::vec3& eye, const glm::mat4& viewProjection, const BatchOrder::Cone* cone = nullptr,
               float farthest = INFINITY);

    const GLMesh& mesh() const { return _mesh; }
    // Index ranges of the buffer as ordered for the view, one per texture.
    const std::vector<Range>& ranges() const { return _order.ranges(); }
    int chunkCount() const { return _order.chunkCount(); }
    int visibleChunks() const { return _order.visibleChunks(); }
    int batchedCount() const { return _batchedCount; }
    int vertexCount() const { return static_cast<int>(_vertices.size()); }
    int rebuilds() const { return _rebuilds; }

private:
    struct Tracked {
        std::shared_ptr<const Mesh> mesh;
        glm::mat4 world{1.0f};
        glm::vec4 color{1.0f};
        unsigned texture = 0;
        std::uint64_t seen = 0;
        bool moving = false;
        // World-space cells with the light baked in; empty until (re)built.
        std::vector<SceneVertex> vertices;
        std::vector<std::uint32_t> indices;
    };
    void Bake(Tracked& t) const;
    void Rebuild();

    std::unordered_map<const void*, Tracked> _tracked;
    std::vector<BakedLight> _lights;
    std::uint64_t _frame = 0;
    GLMesh _mesh;
    std::vector<Range> _ranges; // as built, before ordering
    std::vector<Tracked*> _tracking;
    BatchOrder _order;
    std::vector<SceneVertex> _vertices;
    std::vector<std::uint32_t> _indices;
    int _batchedCount = 0;
    int _rebuilds = 0;
};

} // namespace engine::gl
