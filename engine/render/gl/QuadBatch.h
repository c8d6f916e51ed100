#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <vector>

#include "engine/render/gl/GLProgram.h"

namespace engine::gl {

class GlyphAtlas;

// Screen quads in one dynamic vertex buffer, drawn by one shader (a texture times a tint) with
// blending on and depth off; one draw call per texture switch (quads that would not show are left
// out and switch nothing). Sprites are sampled clamped to
// their edges, whatever wrap the texture itself has. Positions are pixels, origin
// bottom-left. Needs a current GL 3.3 context for its whole life.
//
//   batch.Begin(width, height, screen);
//   batch.Add(texture, min, max, uvMin, uvMax, colour);   // ... more quads
//   batch.End();                                          // draws what is left, restores GL state
class QuadBatch {
public:
    QuadBatch();
    ~QuadBatch();
    QuadBatch(const QuadBatch&) = delete;
    QuadBatch& operator=(const QuadBatch&) = delete;

    // False when the shader did not build; then nothing is drawn.
    bool valid() const { return _program.valid(); }

    // Draws into a target of width x height pixels; positions are in `screen` pixels, stretched
    // over it (they differ when the picture is rendered at a lower resolution).
    void Begin(int width, int height, glm::vec2 screen);
    // A quad with texture coordinates 0..1 of a GL texture.
    void Add(unsigned texture, glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax, glm::vec4 color);
    // A quad of glyph texels (uvMin is the texel at `min`); the atlas uploads and scales at draw time,
    // so it may grow between Add and the draw.
    void Add(GlyphAtlas& atlas, glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax, glm::vec4 color);
    void End();

    // Draw calls since the last Begin.
    int drawCalls() const { return _drawCalls; }

private:
    struct Vertex {
        float x, y, u, v;
        std::uint8_t rgba[4];
    };

    static bool Invisible(glm::vec2 min, glm::vec2 max, glm::vec4 color);
    void Switch(unsigned texture, GlyphAtlas* atlas);
    void Push(glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax, glm::vec4 color);
    void Flush();

    GLProgram _program;
    int _screenLocation = -1;
    int _texScaleLocation = -1;
    unsigned _vao = 0;
    unsigned _vbo = 0;
    unsigned _ebo = 0;
    unsigned _spriteSampler = 0; // clamps: the cache's textures repeat, for the 3D scene
    size_t _quadCapacity = 0;    // quads the GL buffers hold
    std::vector<Vertex> _vertices;
    std::vector<std::uint32_t> _indices;

    unsigned _texture = 0;
    GlyphAtlas* _atlas = nullptr;
    int _drawCalls = 0;
    bool _depthWasOn = false;
    bool _blendWasOn = false;
    bool _cullWasOn = false;
};

} // namespace engine::gl
