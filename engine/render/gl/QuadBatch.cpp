/*
 * Collects tinted quads on the CPU and draws them in runs that share one texture or one glyph
 * atlas. Begin saves and sets the GL state, each Add drops an invisible quad or queues four
 * vertices, and Switch flushes the queue when the source changes. Flush uploads the queue and
 * issues one draw call, so quads reach the screen in the order they were added. End flushes the
 * last run before putting state back. Textures and atlases passed to Add must live until their run
 * is drawn.
 */
#include "engine/render/gl/QuadBatch.h"

#include <algorithm>
#include <cstddef>
#include <epoxy/gl.h>

#include "engine/render/gl/GlyphAtlas.h"

namespace engine::gl {

namespace {

// Maps pixels to clip space: on an 800-wide screen, x = 200 becomes 200 / 800 * 2 - 1 = -0.5.
// uTexScale turns glyph texels into 0..1 coordinates and is 1 for plain textures.
constexpr const char* VERTEX = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
uniform vec2 uTexScale;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv * uTexScale;
    vColor = aColor;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

constexpr const char* FRAGMENT = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    fragColor = texture(uTexture, vUv) * vColor;
}
)";

// Adding 0.5 rounds to the nearest byte: 0.5 becomes 127.5 + 0.5 = 128. Clamping first keeps
// values outside 0..1 from overflowing the byte.
std::uint8_t Byte(float channel) {
    return static_cast<std::uint8_t>(std::clamp(channel, 0.0f, 1.0f) * 255.0f + 0.5f);
}

} // namespace

QuadBatch::QuadBatch() : _program("ui", VERTEX, FRAGMENT) {
    // Without a shader no GL objects are made and the names stay 0, which the destructor checks
    // through _vao.
    if (!_program.valid()) {
        return;
    }
    _screenLocation = _program.Location("uScreen");
    _texScaleLocation = _program.Location("uTexScale");
    _program.Use();
    _program.Set("uTexture", 0);
    glGenVertexArrays(1, &_vao);
    glGenBuffers(1, &_vbo);
    glGenBuffers(1, &_ebo);
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    // The vertex array records the index buffer binding, so this must happen while _vao is bound;
    // Flush then relies on it.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _ebo);
    glEnableVertexAttribArray(0);
    // Each pointer call captures the buffer bound to GL_ARRAY_BUFFER at that moment, so _vbo must
    // already be bound.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, u)));
    glEnableVertexAttribArray(2);
    // GL_TRUE maps the bytes 0..255 to 0..1 in the shader, so a colour takes 4 bytes per vertex
    // instead of 16.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, rgba)));
    glBindVertexArray(0);
    glGenSamplers(1, &_spriteSampler);
    // A sampler overrides the texture's own filter and wrap. This filter needs a full mipmap
    // chain, otherwise the texture counts as incomplete.
    glSamplerParameteri(_spriteSampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glSamplerParameteri(_spriteSampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glSamplerParameteri(_spriteSampler, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(_spriteSampler, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    _vertices.reserve(4 * 256);
}

QuadBatch::~QuadBatch() {
    if (_vao) {
        glDeleteVertexArrays(1, &_vao);
        glDeleteBuffers(1, &_vbo);
        glDeleteBuffers(1, &_ebo);
        glDeleteSamplers(1, &_spriteSampler);
    }
}

// Must be paired with End. Any quads still queued are dropped, and the program, texture unit and
// vertex array set here are what Flush draws with.
void QuadBatch::Begin(int width, int height, glm::vec2 screen) {
    _drawCalls = 0;
    _texture = 0;
    _atlas = nullptr;
    _vertices.clear();
    if (!valid()) {
        return;
    }
    // Saved for End. The blend function, viewport and program are not saved and stay as set here.
    _depthWasOn = glIsEnabled(GL_DEPTH_TEST);
    _blendWasOn = glIsEnabled(GL_BLEND);
    _cullWasOn = glIsEnabled(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Sprites and glyphs carry straight alpha; the target's alpha gathers coverage (over).
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glViewport(0, 0, width, height);
    _program.Use();
    // The shader divides by the screen size, so it is kept at 1 or more.
    glUniform2f(_screenLocation, std::max(screen.x, 1.0f), std::max(screen.y, 1.0f));
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(_vao);
}

// The source is either a texture with a null atlas, or texture 0 with an atlas. The queue must be
// drawn before the source changes, since Flush reads _texture and _atlas.
void QuadBatch::Switch(unsigned texture, GlyphAtlas* atlas) {
    if (texture != _texture || atlas != _atlas) {
        Flush();
        _texture = texture;
        _atlas = atlas;
    }
}

// Empty, or so faint that its alpha byte is 0: blending it leaves the picture as it was.
bool QuadBatch::Invisible(glm::vec2 min, glm::vec2 max, glm::vec4 color) {
    // An alpha of 0.001 gives 0.255 + 0.5 = 0.755, which truncates to byte 0.
    return max.x <= min.x || max.y <= min.y || Byte(color.w) == 0;
}

// Corners run counter-clockwise from min: bottom-left, bottom-right, top-right, top-left. The
// index pattern in Flush depends on this order.
void QuadBatch::Push(glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax, glm::vec4 color) {
    const std::uint8_t c[4] = {Byte(color.x), Byte(color.y), Byte(color.z), Byte(color.w)};
    _vertices.push_back({min.x, min.y, uvMin.x, uvMin.y, {c[0], c[1], c[2], c[3]}});
    _vertices.push_back({max.x, min.y, uvMax.x, uvMin.y, {c[0], c[1], c[2], c[3]}});
    _vertices.push_back({max.x, max.y, uvMax.x, uvMax.y, {c[0], c[1], c[2], c[3]}});
    _vertices.push_back({min.x, max.y, uvMin.x, uvMax.y, {c[0], c[1], c[2], c[3]}});
}

void QuadBatch::Add(unsigned texture, glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax, glm::vec4 color) {
    // An invisible quad neither draws nor splits the batch around it.
    if (Invisible(min, max, color)) {
        return;
    }
    Switch(texture, nullptr);
    Push(min, max, uvMin, uvMax, color);
}

void QuadBatch::Add(GlyphAtlas& atlas, glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax,
                    glm::vec4 color) {
    if (Invisible(min, max, color)) {
        return;
    }
    Switch(0, &atlas);
    Push(min, max, uvMin, uvMax, color);
}

// Draws the queue and empties it, keeping _texture and _atlas so that later quads from the same
// source can go on queueing.
void QuadBatch::Flush() {
    if (_vertices.empty() || !valid()) {
        // Clearing here keeps the queue from growing frame after frame when the shader did not
        // build.
        _vertices.clear();
        return;
    }
    const size_t quads = _vertices.size() / 4;
    // Unlike the index buffer, this binding is not part of the vertex array, so it is set again
    // here.
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    if (quads > _quadCapacity) {
        // Grow both buffers to the next power of two; the index pattern never changes.
        size_t capacity = std::max<size_t>(_quadCapacity, 256);
        // The first flush allocates 256 quads; a run of 300 then grows to 512.
        while (capacity < quads) {
            capacity *= 2;
        }
        _indices.resize(capacity * 6);
        for (size_t q = 0; q < capacity; ++q) {
            const auto base = static_cast<std::uint32_t>(q * 4);
            // Two triangles share the diagonal from corner 0 to corner 2. Quad 1 starts at vertex
            // 4 and gets 4, 5, 6, 6, 7, 4.
            const std::uint32_t pattern[6] = {base, base + 1, base + 2, base + 2, base + 3, base};
            std::copy_n(pattern, 6, &_indices[q * 6]);
        }
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(_indices.size() * sizeof(std::uint32_t)),
                     _indices.data(), GL_STATIC_DRAW);
        _quadCapacity = capacity;
    }
    // Orphan the old storage so the driver need not wait for the last draw that used it.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_quadCapacity * 4 * sizeof(Vertex)), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(_vertices.size() * sizeof(Vertex)), _vertices.data());
    if (_atlas) {
        // The atlas has no mipmaps; its own parameters fit it.
        glBindSampler(0, 0);
        // Uploads glyphs rasterised since the last draw. The scale is taken now, not in Add: if
        // the atlas grew from 64 to 128 rows in between, the queued texels are still right when
        // scaled by 1/128.
        glBindTexture(GL_TEXTURE_2D, _atlas->Texture());
        const glm::vec2 scale = _atlas->texelScale();
        glUniform2f(_texScaleLocation, scale.x, scale.y);
    } else {
        glBindSampler(0, _spriteSampler);
        glBindTexture(GL_TEXTURE_2D, _texture);
        glUniform2f(_texScaleLocation, 1.0f, 1.0f);
    }
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads * 6), GL_UNSIGNED_INT, nullptr);
    ++_drawCalls;
    _vertices.clear();
}

void QuadBatch::End() {
    // Must run before the state is put back, as the last run still needs blending and the vertex
    // array.
    Flush();
    if (!valid()) {
        return;
    }
    glBindVertexArray(0);
    glBindSampler(0, 0);
    // Begin turned depth and culling off and blending on, so each needs action just where the
    // saved value differs from that.
    if (_depthWasOn) {
        glEnable(GL_DEPTH_TEST);
    }
    if (!_blendWasOn) {
        glDisable(GL_BLEND);
    }
    if (_cullWasOn) {
        glEnable(GL_CULL_FACE);
    }
}

} // namespace engine::gl
