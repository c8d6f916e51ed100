/*
 * Turns the enabled render components into one OpenGL frame. Draw checks that it can render, has
 * Gather copy the scene into per-frame lists, clears to the fog colour, then has SetFrameUniforms
 * send camera, light and fog values before meshes, figures, billboards and effects are drawn in
 * that order. The steps lean on each other: DrawMeshes reads the eye, matrix and fog distance that
 * SetFrameUniforms stored, and DrawFigures uses the lit program that DrawMeshes leaves in use.
 * Meshes that stay put go through StaticBatch; those that have moved are drawn one at a time.
 */
#include "engine/render/gl/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <epoxy/gl.h>
#include <glm/gtc/type_ptr.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>
#include <map>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/Billboard.h"
#include "engine/render/Camera.h"
#include "engine/render/CharacterFigure.h"
#include "engine/render/FullScreenEffect.h"
#include "engine/render/Lighting.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextureFolders.h"
#include "engine/render/gl/FigurePose.h"
#include "engine/render/gl/GLMesh.h"
#include "engine/render/gl/GLMeshCache.h"
#include "engine/render/gl/GLProgram.h"
#include "engine/render/gl/SceneShaders.h"
#include "engine/render/gl/StaticBatch.h"

namespace engine::gl {

namespace {

// Sizes the light list to the arrays in the lit vertex shader. That shader's text has its own
// "#define MAX_POINT_LIGHTS 32", so the two numbers must change together.
constexpr int MAX_LIGHTS = SceneShaders::MAX_POINT_LIGHTS;

// Make fills this by position from a braced list, so the order of the fields must match the order
// of the Location calls there.
struct LitUniforms {
    int viewProjection, model, normalMatrix, color, texture, ambient, pointPosition, pointColor, pointCount,
        spotPosition, spotDirection, spotColor, eye, fogColor, fog;
};

struct LitProgram {
    GLProgram program;
    LitUniforms u{};

    // Puts the "#version" line first, as GLSL demands, then the defines that pick the variant,
    // then the shared source. Baked takes point light from the vertices; without torch the spot
    // light code is left out.
    void Make(const std::string& name, bool baked, bool torch = true) {
        const std::string vertex = std::string("#version 330 core\n") + (baked ? "#define BAKED\n" : "") +
                                   std::string(SceneShaders::litVertex);
        const std::string fragment = std::string("#version 330 core\n") + (torch ? "" : "#define NO_TORCH\n") +
                                     std::string(SceneShaders::litFragment);
        program = GLProgram(name, vertex, fragment);
        GLProgram& p = program;
        u = {p.Location("uViewProjection"),
             p.Location("uModel"),
             p.Location("uNormalMatrix"),
             p.Location("uColor"),
             p.Location("uTexture"),
             p.Location("uAmbient"),
             p.Location("uPointPosition"),
             p.Location("uPointColor"),
             p.Location("uPointCount"),
             p.Location("uSpotPosition"),
             p.Location("uSpotDirection"),
             p.Location("uSpotColor"),
             p.Location("uEye"),
             p.Location("uFogColor"),
             p.Location("uFog")};
        // A sampler uniform keeps its value for the program's life, so texture unit 0 is set once
        // here and not per frame.
        if (p.valid()) {
            p.Use();
            glUniform1i(u.texture, 0);
        }
    }
};

// Filled by position in Init, so the field order must match the list there.
struct BillboardUniforms {
    int viewProjection, texture, mask, hasMask, eye, fogColor, fog;
};

struct EffectUniforms {
    int noise, color, seed;
};

// Five floats, 20 bytes, in world space. Init describes this layout to GL as attributes 0 and 1,
// so a new or moved field needs a change there too.
struct BillboardVertex {
    glm::vec3 position;
    glm::vec2 uv;
};

// Texture ids for one quad; entry i belongs to the six vertices starting at i * 6 in
// billboardVertices. A mask of 0 means the picture's own alpha cuts it out.
struct BillboardDraw {
    unsigned picture = 0;
    unsigned mask = 0;
};

struct FigureDraw {
    const CharacterFigure* figure = nullptr;
    glm::mat4 world{1.0f};
    FigurePose::Motion motion = FigurePose::Motion::Idle;
    float time = 0.0f;
};

// A light as the shader wants it: xyz and range in one vec4, colour already multiplied by
// intensity. distance2 is worked out only when there are more lights than the shader takes.
struct PointLightData {
    glm::vec4 positionRange;
    glm::vec3 color;
    float distance2;
};

// A unit quad facing +z for the figure's front, laid out like a box's front face.
GLMesh FrontPanelMesh() {
    std::vector<SceneVertex> v(4);
    const glm::vec2 corners[4] = {{-0.5f, 0.0f}, {0.5f, 0.0f}, {0.5f, 1.0f}, {-0.5f, 1.0f}};
    for (int i = 0; i < 4; ++i) {
        v[static_cast<size_t>(i)].position = glm::vec3(corners[i], 0.0f);
        v[static_cast<size_t>(i)].normal = {0, 0, 1};
        // Corner x runs from -0.5 to 0.5, so u runs from 0 to 1; corner y already runs from 0 to
        // 1. The origin is the middle of the bottom edge.
        v[static_cast<size_t>(i)].uv = {0.5f + corners[i].x, corners[i].y};
    }
    const std::vector<std::uint32_t> indices = {0, 1, 2, 0, 2, 3};
    GLMeshCache::ReadForwards(v, indices);
    GLMesh mesh;
    mesh.Upload(v, indices);
    return mesh;
}

// One mesh serves as the head, body and limbs of the figures: DrawFigures places it with a
// different matrix for each part.
GLMesh UnitCubeMesh() {
    const auto box = Mesh::Box(glm::vec3(1.0f));
    std::vector<SceneVertex> v;
    GLMeshCache::ToVertices(*box, v);
    GLMesh mesh;
    mesh.Upload(v, box->indices);
    return mesh;
}

// Half the cone's full angle, in radians: 60 degrees gives 30, or about 0.524. The clamp keeps the
// half angle between 0.5 and 89.5 degrees, so its cosine stays above zero. The shader's cone and
// the batch's cone test both use this, so they agree on the torch's edge.
float SpotHalfAngle(const SpotLight& spot) {
    return glm::radians(std::clamp(spot.spotAngle, 1.0f, 179.0f) * 0.5f);
}

// The inverse transpose keeps normals at right angles to their surface under uneven scaling. A
// scale of (2, 1, 1) gives (0.5, 1, 1) for normals; the shaders normalise the result afterwards.
glm::mat3 NormalMatrix(const glm::mat4& m) {
    return glm::transpose(glm::inverse(glm::mat3(m)));
}

} // namespace

struct SceneRenderer::Impl {
    explicit Impl(GLTextureCache& t) : textures(t) {}

    // Held by reference, so the cache must outlive the renderer.
    GLTextureCache& textures;
    LitProgram baked;      // the static batch
    LitProgram bakedUnlit; // the static batch where the torch cannot reach
    LitProgram lit;        // everything else that is lit
    GLProgram billboard;
    GLProgram effect;
    // This and eye are stored by SetFrameUniforms so that DrawMeshes can order the batch for the
    // same view the shaders use.
    glm::mat4 frameViewProjection{1.0f};
    glm::vec3 eye{0.0f};
    float fogFull = INFINITY; // from this distance on, all fog
    BillboardUniforms billboardU{};
    EffectUniforms effectU{};
    GLMeshCache meshes;
    StaticBatch batch;
    GLMesh cube;
    GLMesh panel;
    unsigned billboardVao = 0;
    unsigned billboardBuffer = 0;
    // Bytes allocated in billboardBuffer, not the bytes in use this frame.
    std::size_t billboardCapacity = 0;
    // Has no attributes: the effect shader makes its corners from gl_VertexID, but a core profile
    // still wants a vertex array bound to draw.
    unsigned emptyVao = 0;
    // The transparent comparison lets NamedTexture look up a string_view without building a
    // string.
    std::map<std::string, unsigned, std::less<>> textureByName;
    Stats stats;
    long framesSincePrune = 0;

    // Gathered each frame; kept to reuse their memory.
    std::vector<MeshDraw> draws;
    // Points into draws, so it holds good only until the next Gather changes that vector.
    // StaticBatch::Sync refills it.
    std::vector<const MeshDraw*> moving;
    std::vector<PointLightData> lights;
    // A second copy of the point lights, kept whole and in enabled order. SetFrameUniforms may
    // reorder and cut lights as the camera moves; if the batch were given that list, it would see
    // a change and bake again.
    std::vector<BakedLight> bakedLights;
    std::vector<glm::vec4> lightPositions;
    std::vector<glm::vec3> lightColors;
    std::vector<const Billboard*> billboards;
    std::vector<BillboardVertex> billboardVertices;
    std::vector<BillboardDraw> billboardDraws;
    std::vector<FigureDraw> figures;
    std::vector<const FullScreenEffect*> effects;
    const SceneLighting* lighting = nullptr;
    const SpotLight* spot = nullptr;

    void Init();
    unsigned NamedTexture(std::string_view name);
    void Gather();
    void SetFrameUniforms(const Camera& camera, const glm::mat4& viewProjection);
    void DrawMeshes();
    void DrawFigures();
    void DrawBillboards(const Camera& camera);
    void DrawEffects();
    // Expects p's program to be in use already, since glUniform writes to the current program.
    void SetModel(const LitProgram& p, const glm::mat4& model, const glm::vec4& color);
};

void SceneRenderer::Impl::Init() {
    baked.Make("scene lit (baked)", true);
    bakedUnlit.Make("scene lit (baked, out of the torch)", true, false);
    lit.Make("scene lit", false);
    billboard = GLProgram("scene billboard", SceneShaders::billboardVertex, SceneShaders::billboardFragment);
    effect = GLProgram("scene effect", SceneShaders::effectVertex, SceneShaders::effectFragment);
    // These locations are listed in the field order of BillboardUniforms, and those below in that
    // of EffectUniforms.
    billboardU = {billboard.Location("uViewProjection"),
                  billboard.Location("uTexture"),
                  billboard.Location("uMask"),
                  billboard.Location("uHasMask"),
                  billboard.Location("uEye"),
                  billboard.Location("uFogColor"),
                  billboard.Location("uFog")};
    effectU = {effect.Location("uNoise"), effect.Location("uColor"), effect.Location("uSeed")};
    // The picture is read from unit 0 and the mask from unit 1, matching the units DrawBillboards
    // binds.
    if (billboard.valid()) {
        billboard.Use();
        glUniform1i(billboardU.texture, 0);
        glUniform1i(billboardU.mask, 1);
    }
    glUseProgram(0);
    cube = UnitCubeMesh();
    panel = FrontPanelMesh();

    glGenVertexArrays(1, &billboardVao);
    glGenBuffers(1, &billboardBuffer);
    glBindVertexArray(billboardVao);
    // glVertexAttribPointer records the buffer bound at that moment, so this bind must come before
    // the attribute calls. DrawBillboards may later resize the buffer's storage; the id stays the
    // same, so the vertex array still fits.
    glBindBuffer(GL_ARRAY_BUFFER, billboardBuffer);
    const auto stride = static_cast<GLsizei>(sizeof(BillboardVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(BillboardVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(BillboardVertex, uv)));
    glGenVertexArrays(1, &emptyVao);
    glBindVertexArray(0);
}

// Turns a texture name into a GL id and remembers it, so the path is built and looked up once per
// name. An empty name gives the white texture, which leaves the mesh's plain colour. Ids stay in
// the map for the renderer's life, so they must remain valid that long.
unsigned SceneRenderer::Impl::NamedTexture(std::string_view name) {
    if (name.empty()) {
        return textures.White();
    }
    if (auto it = textureByName.find(name); it != textureByName.end()) {
        return it->second;
    }
    const unsigned id = textures.Get(TexturePath(name));
    textureByName.emplace(std::string(name), id);
    return id;
}

// The render components register themselves while enabled; each list is read in the order its
// components were enabled.
void SceneRenderer::Impl::Gather() {
    std::size_t drawCount = 0;
    lights.clear();
    bakedLights.clear();
    billboards.clear();
    figures.clear();
    effects.clear();
    lighting = nullptr;
    spot = nullptr;
    // Still listed while being destroyed this frame: those are skipped.
    auto live = [](const Component* c) { return c->isActiveAndEnabled(); };
    for (const MeshRenderer* r : MeshRenderer::Enabled()) {
        if (!live(r) || !r->mesh || r->mesh->indices.empty()) {
            continue;
        }
        // Slots from last frame are overwritten in place; the vector grows only when this frame
        // has more meshes than it holds.
        if (drawCount == draws.size()) {
            draws.emplace_back();
        }
        MeshDraw& d = draws[drawCount++];
        // The component's address is the identity by which StaticBatch::Sync follows a mesh from
        // frame to frame.
        d.key = r;
        d.mesh = r->mesh;
        d.world = r->transform().localToWorldMatrix();
        std::shared_ptr<const Texture> main = r->material ? r->material->GetTexture("_MainTex") : nullptr;
        // A material's main texture wins over the renderer's own texture name, and in the same way
        // the material's "_Color" wins over the renderer's colour.
        d.texture = main ? textures.Get(main) : NamedTexture(r->texture);
        d.color = r->material && r->material->HasProperty("_Color") ? r->material->GetColor("_Color") : r->color;
    }
    for (const Billboard* b : Billboard::Enabled()) {
        if (live(b) && b->material) {
            billboards.push_back(b);
        }
    }
    for (const CharacterFigure* f : CharacterFigure::Enabled()) {
        if (!live(f)) {
            continue;
        }
        FigureDraw fd;
        fd.figure = f;
        fd.world = f->transform().localToWorldMatrix();
        // With an enabled animator the pose follows its state and the time in that state.
        // Otherwise the figure keeps the Idle motion and runs on the engine's clock.
        if (const Animator* a = f->sceneObject().GetComponent<Animator>(); a && a->enabled()) {
            fd.motion = FigurePose::MotionOf(a->currentStateName(), f->motionStates);
            fd.time = a->stateTime();
        } else {
            fd.time = static_cast<float>(Time::time());
        }
        figures.push_back(fd);
    }
    for (const PointLight* p : PointLight::Enabled()) {
        if (!live(p)) {
            continue;
        }
        const glm::vec3 position = p->transform().position();
        // A negative range counts as 0, and Bake skips such a light because no distance is below
        // it.
        const float range = std::max(p->range, 0.0f);
        lights.push_back({glm::vec4(position, range), p->color * p->intensity, 0.0f});
        bakedLights.push_back({position, range, p->color * p->intensity});
    }
    // The first live one in enabled order wins; with none, spot stays null and the torch is
    // switched off in SetFrameUniforms.
    for (const SpotLight* l : SpotLight::Enabled()) {
        if (live(l)) {
            spot = l;
            break;
        }
    }
    for (const FullScreenEffect* e : FullScreenEffect::Enabled()) {
        if (live(e) && e->material) {
            effects.push_back(e);
        }
    }
    for (const SceneLighting* l : SceneLighting::Enabled()) {
        if (live(l)) {
            lighting = l;
            break;
        }
    }
    // Drop last frame's surplus (and the meshes it held).
    draws.resize(drawCount);
}

void SceneRenderer::Impl::SetFrameUniforms(const Camera& camera, const glm::mat4& viewProjection) {
    frameViewProjection = viewProjection;
    eye = camera.transform().position();
    // Distances are needed only when some lights must go. With 40 lights, nth_element moves the 32
    // nearest the eye to the front, in no particular order, and the resize drops the other 8. The
    // choice is made once per frame for the camera, not per mesh.
    if (static_cast<int>(lights.size()) > MAX_LIGHTS) {
        for (PointLightData& l : lights) {
            const glm::vec3 d = glm::vec3(l.positionRange) - eye;
            l.distance2 = glm::dot(d, d);
        }
        std::nth_element(lights.begin(), lights.begin() + MAX_LIGHTS, lights.end(),
                         [](const PointLightData& a, const PointLightData& b) { return a.distance2 < b.distance2; });
        lights.resize(MAX_LIGHTS);
    }
    lightPositions.clear();
    lightColors.clear();
    for (const PointLightData& l : lights) {
        lightPositions.push_back(l.positionRange);
        lightColors.push_back(l.color);
    }
    const int count = static_cast<int>(lights.size());
    stats.pointLights = count;

    const glm::vec3 ambient = lighting ? lighting->ambient : glm::vec3(1.0f);
    const glm::vec3 fogColor = lighting ? lighting->fogColor : glm::vec3(0.0f);
    // No lighting component: no fog at all.
    glm::vec2 fog(1e30f, 0.0f);
    fogFull = INFINITY;
    if (lighting) {
        // The shader multiplies by 1 / (end - start) instead of dividing. A start of 10 and an end
        // of 30 give 0.05, and fogFull comes back as 10 + 20 = 30. The floor of 0.001 avoids
        // dividing by zero when the end is not beyond the start.
        fog = {lighting->fogStart, 1.0f / std::max(lighting->fogEnd - lighting->fogStart, 1e-3f)};
        fogFull = fog.x + 1.0f / fog.y;
    }

    // Uniform values belong to a single program, so the three lit variants each need their own
    // copy of the frame's values.
    for (const LitProgram* p : {&baked, &bakedUnlit, &lit}) {
        const LitUniforms& u = p->u;
        p->program.Use();
        glUniformMatrix4fv(u.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
        glUniform3fv(u.ambient, 1, glm::value_ptr(ambient));
        // An empty vector has no element 0 to point at. The count of 0 sent below keeps the
        // shader's loop from reading the arrays.
        if (count > 0) {
            glUniform4fv(u.pointPosition, count, glm::value_ptr(lightPositions[0]));
            glUniform3fv(u.pointColor, count, glm::value_ptr(lightColors[0]));
        }
        glUniform1i(u.pointCount, count);
        if (spot) {
            const Transform& t = spot->transform();
            const float halfAngle = SpotHalfAngle(*spot);
            // The fourth value is the range, where 0 tells the shader there is no torch. The small
            // floor keeps a real spot above that mark and out of a division by zero.
            glUniform4fv(u.spotPosition, 1, glm::value_ptr(glm::vec4(t.position(), std::max(spot->range, 1e-3f))));
            // The fourth value is the cosine of the half angle, so the shader can compare it with
            // a dot product: a 60 degree spot sends about 0.866.
            glUniform4fv(u.spotDirection, 1, glm::value_ptr(glm::vec4(t.forward(), std::cos(halfAngle))));
            glUniform3fv(u.spotColor, 1, glm::value_ptr(spot->color * spot->intensity));
        } else {
            // A range of 0 switches the torch off. Without this the programs would keep the values
            // of a spot that has since gone.
            glUniform4f(u.spotPosition, 0, 0, 0, 0);
        }
        glUniform3fv(u.eye, 1, glm::value_ptr(eye));
        glUniform3fv(u.fogColor, 1, glm::value_ptr(fogColor));
        glUniform2fv(u.fog, 1, glm::value_ptr(fog));
    }

    billboard.Use();
    glUniformMatrix4fv(billboardU.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform3fv(billboardU.eye, 1, glm::value_ptr(eye));
    glUniform3fv(billboardU.fogColor, 1, glm::value_ptr(fogColor));
    glUniform2fv(billboardU.fog, 1, glm::value_ptr(fog));
}

void SceneRenderer::Impl::SetModel(const LitProgram& p, const glm::mat4& model, const glm::vec4& color) {
    glUniformMatrix4fv(p.u.model, 1, GL_FALSE, glm::value_ptr(model));
    glUniformMatrix3fv(p.u.normalMatrix, 1, GL_FALSE, glm::value_ptr(NormalMatrix(model)));
    glUniform4fv(p.u.color, 1, glm::value_ptr(color));
    // A mirroring matrix turns the winding over.
    glFrontFace(glm::determinant(glm::mat3(model)) < 0.0f ? GL_CCW : GL_CW);
}

void SceneRenderer::Impl::DrawMeshes() {
    // Must come before Order and the moving loop: it rebuilds the batch if a batched mesh or a
    // point light changed, and fills moving.
    batch.Sync(draws, bakedLights, moving);
    BatchOrder::Cone cone;
    if (spot) {
        const Transform& t = spot->transform();
        // The same position, direction, cosine and range floor that the shader gets, so a part
        // judged out of reach is one the shader would not light.
        cone = {t.position(), t.forward(), std::cos(SpotHalfAngle(*spot)), std::max(spot->range, 1e-3f)};
    }
    // Past the fog's end everything is the fog's colour, which the picture was cleared to: the
    // level need not be drawn there, nor can anything behind it show (a little margin for rounding).
    float fogged = fogFull * 1.001f + 0.01f;
    if (!(fogged > 0.0f)) {
        fogged = INFINITY; // a fog that makes no sense hides nothing
    }
    // Without a valid bakedUnlit program no cone is passed, as there is no cheaper shader to
    // switch to.
    batch.Order(eye, frameViewProjection, spot && bakedUnlit.program.valid() ? &cone : nullptr, fogged);
    glActiveTexture(GL_TEXTURE0);
    // Batch vertices are already in world space and carry their colour, hence the identity matrix
    // and white. The order matters: baked comes last and so is the program in use when the loop
    // below starts with it as current.
    for (const LitProgram* p : {&bakedUnlit, &baked}) {
        p->program.Use();
        SetModel(*p, glm::mat4(1.0f), glm::vec4(1.0f));
    }
    if (batch.mesh().indexCount() > 0) {
        batch.mesh().Bind();
        // In front-to-back order (StaticBatch::Order) the depth test turns most hidden pixels away
        // before they are shaded, without a depth-only pass first.
        const LitProgram* current = &baked;
        for (const StaticBatch::Range& r : batch.ranges()) {
            // Switches program only when the next range needs the other one.
            if (const LitProgram* wanted = r.inCone ? &baked : &bakedUnlit; wanted != current) {
                current = wanted;
                current->program.Use();
            }
            glBindTexture(GL_TEXTURE_2D, r.texture);
            batch.mesh().Draw(r.first, r.count);
            ++stats.drawCalls;
        }
        glDepthFunc(GL_LESS);
    }
    lit.program.Use();
    for (const MeshDraw* d : moving) {
        // The cache hands back the GPU copy of the mesh; a null means there is nothing to draw for
        // it.
        const GLMesh* mesh = meshes.Get(d->mesh);
        if (!mesh) {
            continue;
        }
        SetModel(lit, d->world, d->color);
        glBindTexture(GL_TEXTURE_2D, d->texture);
        mesh->Bind();
        mesh->Draw();
        ++stats.drawCalls;
    }
    stats.batchedMeshes = batch.batchedCount();
    stats.batchVertices = batch.vertexCount();
    stats.batchChunks = batch.chunkCount();
    stats.visibleChunks = batch.visibleChunks();
    stats.movingMeshes = static_cast<int>(moving.size());
    stats.batchRebuilds = batch.rebuilds();
}

// Relies on DrawMeshes having left the lit program in use and texture unit 0 active. Each figure
// is a set of cubes posed by FigurePose, plus a flat panel at the front if it has a skin.
void SceneRenderer::Impl::DrawFigures() {
    for (const FigureDraw& fd : figures) {
        const CharacterFigure& f = *fd.figure;
        const auto parts = FigurePose::Build(fd.motion, fd.time, f.height);
        // White leaves the part's plain colour. Texture and cube are bound again for each figure
        // because the skin panel of the one before replaces both.
        glBindTexture(GL_TEXTURE_2D, textures.White());
        cube.Bind();
        // Limbs are darkened to 70 percent so they stand out from the body; alpha is kept.
        const glm::vec4 limbs(glm::vec3(f.color) * 0.7f, f.color.w);
        for (int i = 0; i < FigurePose::FrontPanel; ++i) {
            // Rests on the order of the FigurePose parts: those from LeftArm up to FrontPanel are
            // taken as limbs, and FrontPanel itself is drawn apart.
            const bool limb = i >= FigurePose::LeftArm;
            SetModel(lit, fd.world * parts[static_cast<size_t>(i)], limb ? limbs : f.color);
            cube.Draw();
            ++stats.drawCalls;
        }
        if (f.skin) {
            glBindTexture(GL_TEXTURE_2D, textures.Get(f.skin));
            SetModel(lit, fd.world * parts[FigurePose::FrontPanel], glm::vec4(1.0f));
            panel.Bind();
            panel.Draw();
            ++stats.drawCalls;
        }
    }
    stats.figures = static_cast<int>(figures.size());
}

// Builds the quads in world space on the CPU, uploads them in one go, then draws them one by one
// since their textures differ. No sorting is needed: the shader discards cut-out pixels and writes
// the rest opaque with depth.
void SceneRenderer::Impl::DrawBillboards(const Camera& camera) {
    billboardVertices.clear();
    billboardDraws.clear();
    const Transform& eye = camera.transform();
    const glm::vec3 camRight = eye.right();
    const glm::vec3 camUp = eye.up();
    // Turning about y only: the camera's right laid flat (or towards it when it looks straight down).
    glm::vec3 flatRight(camRight.x, 0.0f, camRight.z);
    // When the camera's right points almost straight up or down, its flat part is too short to
    // normalise, so the x axis stands in.
    flatRight = glm::dot(flatRight, flatRight) > 1e-6f ? glm::normalize(flatRight) : glm::vec3(1, 0, 0);
    for (const Billboard* b : billboards) {
        // The anchor is the middle of the bottom edge. A 2 by 3 upright billboard at height 0 with
        // a lift of 0.5 reaches 1 to each side and from 0.5 to 3.5 in height.
        const glm::vec3 base = b->transform().position() + glm::vec3(0.0f, b->lift, 0.0f);
        const glm::vec3 right = (b->upright ? flatRight : camRight) * (b->size.x * 0.5f);
        const glm::vec3 up = (b->upright ? glm::vec3(0, 1, 0) : camUp) * b->size.y;
        const BillboardVertex bl{base - right, {0, 0}}, br{base + right, {1, 0}}, tr{base + right + up, {1, 1}},
            tl{base - right + up, {0, 1}};
        billboardVertices.insert(billboardVertices.end(), {bl, br, tr, bl, tr, tl});
        const auto mask = b->material->GetTexture("_MaskTex");
        billboardDraws.push_back({textures.Get(b->material->GetTexture("_MainTex")), mask ? textures.Get(mask) : 0u});
    }
    stats.billboards = static_cast<int>(billboardDraws.size());
    if (billboardDraws.empty()) {
        return;
    }
    billboard.Use();
    glBindVertexArray(billboardVao);
    glBindBuffer(GL_ARRAY_BUFFER, billboardBuffer);
    const std::size_t bytes = billboardVertices.size() * sizeof(BillboardVertex);
    // Allocates twice what is needed so a slowly growing count does not reallocate each frame. Ten
    // billboards take 60 vertices, 1200 bytes, so 2400 are allocated and up to 20 fit. The old
    // contents are lost, which is fine as the upload follows.
    if (bytes > billboardCapacity) {
        billboardCapacity = bytes * 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(billboardCapacity), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), billboardVertices.data());
    // Quads are shown whichever way their corners wind; culling is turned on again after the loop.
    glDisable(GL_CULL_FACE);
    for (std::size_t i = 0; i < billboardDraws.size(); ++i) {
        const BillboardDraw& d = billboardDraws[i];
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, d.mask ? d.mask : textures.White());
        // Unit 0 is selected last, so it is the active one when the loop ends.
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, d.picture);
        glUniform1i(billboardU.hasMask, d.mask ? 1 : 0);
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(i * 6), 6);
        ++stats.drawCalls;
    }
    glEnable(GL_CULL_FACE);
}

// Blends the effects over the finished picture, later ones on top. Depth testing, depth writes and
// culling are off so nothing in the scene can hide them; Draw turns depth writes back on at its
// end and sets the other two at the start of the next frame.
void SceneRenderer::Impl::DrawEffects() {
    int drawn = 0;
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    effect.Use();
    glBindVertexArray(emptyVao);
    for (const FullScreenEffect* e : effects) {
        const Material& m = *e->material;
        // The material's shader name picks the effect; names other than these two are skipped and
        // not counted.
        if (m.shader() == "Noise") {
            const float alpha = std::clamp(m.GetFloat("_Alpha", 0.0f), 0.0f, 1.0f);
            if (alpha <= 0.0f) {
                continue;
            }
            glUniform1i(effectU.noise, 1);
            glUniform4f(effectU.color, 1, 1, 1, alpha);
            // Wrapping keeps the seed between 0 and 996, small enough for a float to hold exactly:
            // frame 1000 gives 3.
            glUniform1f(effectU.seed, static_cast<float>(Time::frameCount() % 997));
        } else if (m.shader() == "Overlay") {
            // A material without the colour gets a fully transparent one and is skipped just
            // below.
            const glm::vec4 color = m.GetColor("_OverlayColor", glm::vec4(0.0f));
            if (color.w <= 0.0f) {
                continue;
            }
            glUniform1i(effectU.noise, 0);
            glUniform4fv(effectU.color, 1, glm::value_ptr(color));
        } else {
            continue;
        }
        glDrawArrays(GL_TRIANGLES, 0, 3);
        ++drawn;
        ++stats.drawCalls;
    }
    glDisable(GL_BLEND);
    stats.effects = drawn;
}

// Init compiles programs and makes buffers, so the GL context must be current by now.
SceneRenderer::SceneRenderer(GLTextureCache& textures) : _impl(std::make_unique<Impl>(textures)) {
    _impl->Init();
}

SceneRenderer::~SceneRenderer() {
    // These are plain ids that nothing else frees, so the context must still be current. Init
    // makes the three together, so one check covers them.
    if (_impl->billboardVao) {
        glDeleteVertexArrays(1, &_impl->billboardVao);
        glDeleteBuffers(1, &_impl->billboardBuffer);
        glDeleteVertexArrays(1, &_impl->emptyVao);
    }
}

const SceneRenderer::Stats& SceneRenderer::stats() const {
    return _impl->stats;
}

std::string SceneRenderer::TexturePath(std::string_view texture) {
    return TextureFolders::SurfacePath(texture);
}

void SceneRenderer::Draw(const Camera* camera, int width, int height) {
    Impl& s = *_impl;
    // The rebuild count runs over the renderer's life, unlike the other figures. Carrying it
    // across the reset keeps it right when this call returns early and DrawMeshes never sets it.
    const int batchRebuilds = s.stats.batchRebuilds;
    s.stats = Stats{};
    s.stats.batchRebuilds = batchRebuilds;
    glViewport(0, 0, width, height);
    // glClear leaves the depth buffer alone while depth writes are off, so they must be on before
    // either clear below.
    glDepthMask(GL_TRUE);
    // A zero height would also break the aspect ratio's division further down.
    if (!camera || !Engine::HasCurrent() || !s.lit.program.valid() || !s.baked.program.valid() ||
        !s.billboard.valid() || !s.effect.valid() || width <= 0 || height <= 0) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return;
    }
    // Comes before the clear because the clear colour is taken from the lighting component it
    // finds.
    s.Gather();
    const glm::vec3 fog = s.lighting ? s.lighting->fogColor : glm::vec3(0.0f);
    glClearColor(fog.x, fog.y, fog.z, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    const glm::mat4 viewProjection = camera->ProjectionMatrix(aspect) * camera->ViewMatrix();
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    s.SetFrameUniforms(*camera, viewProjection);

    s.DrawMeshes();
    s.DrawFigures();
    // The last model drawn may have been a mirrored one that left the winding rule turned over.
    glFrontFace(GL_CW);
    s.DrawBillboards(*camera);
    s.DrawEffects();

    // Leave the state plain for the UI.
    glFrontFace(GL_CCW);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
    glUseProgram(0);
    // Frees unused meshes now and then instead of each frame: at 60 frames a second, about every
    // ten seconds. Frames that returned early above do not count.
    if (++s.framesSincePrune >= 600) {
        s.framesSincePrune = 0;
        s.meshes.Prune();
    }
}

} // namespace engine::gl
