/*
 * Keeps indexed triangles in three GL objects that are created together on the first Upload and
 * deleted together. The vertex array remembers the attribute layout and the index buffer, so Bind
 * alone prepares a Draw. Upload and SetIndices leave the mesh bound and set the index count that
 * Draw uses by default.
 */
#include "engine/render/gl/GLMesh.h"

#include <cstddef>
#include <epoxy/gl.h>

namespace engine::gl {

GLMesh::~GLMesh() {
    Release();
}

GLMesh::GLMesh(GLMesh&& other) noexcept
    : _vao(other._vao), _vertexBuffer(other._vertexBuffer), _indexBuffer(other._indexBuffer),
      _indexCount(other._indexCount) {
    // Zeroed names keep the source's destructor from deleting objects that now belong to this
    // mesh.
    other._vao = other._vertexBuffer = other._indexBuffer = 0;
    other._indexCount = 0;
}

GLMesh& GLMesh::operator=(GLMesh&& other) noexcept {
    if (this != &other) {
        Release();
        _vao = other._vao;
        _vertexBuffer = other._vertexBuffer;
        _indexBuffer = other._indexBuffer;
        _indexCount = other._indexCount;
        other._vao = other._vertexBuffer = other._indexBuffer = 0;
        other._indexCount = 0;
    }
    return *this;
}

void GLMesh::Release() {
    // One test covers all three names, since Upload generates them as a set. The index count is
    // not reset here; move assignment overwrites it straight afterwards.
    if (_vao) {
        glDeleteVertexArrays(1, &_vao);
        glDeleteBuffers(1, &_vertexBuffer);
        glDeleteBuffers(1, &_indexBuffer);
        _vao = _vertexBuffer = _indexBuffer = 0;
    }
}

void GLMesh::Upload(const std::vector<SceneVertex>& vertices, const std::vector<std::uint32_t>& indices) {
    if (!_vao) {
        glGenVertexArrays(1, &_vao);
        glGenBuffers(1, &_vertexBuffer);
        glGenBuffers(1, &_indexBuffer);
        glBindVertexArray(_vao);
        glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);
        const auto stride = static_cast<GLsizei>(sizeof(SceneVertex));
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(SceneVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(SceneVertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(SceneVertex, uv)));
        glEnableVertexAttribArray(3);
        // Normalised: the shader sees bytes 0..255 as 0..1, so 255 arrives as 1.0.
        glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                              reinterpret_cast<void*>(offsetof(SceneVertex, color)));
        glEnableVertexAttribArray(4);
        glVertexAttribPointer(4, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(SceneVertex, light)));
        // Bound while the vertex array is bound, which stores this binding as part of its state.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indexBuffer);
    } else {
        glBindVertexArray(_vao);
        // The vertex array does not restore the GL_ARRAY_BUFFER binding, so it is set again before
        // the data goes in. The index buffer comes back with the array.
        glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);
    }
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(SceneVertex)), vertices.data(),
                 GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    _indexCount = static_cast<int>(indices.size());
}

void GLMesh::SetIndices(const std::vector<std::uint32_t>& indices) {
    if (!_vao) {
        return;
    }
    // Without this bind the new indices would go into the index buffer of whichever vertex array
    // was bound last.
    glBindVertexArray(_vao);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), GL_STREAM_DRAW);
    _indexCount = static_cast<int>(indices.size());
}

void GLMesh::Bind() const {
    glBindVertexArray(_vao);
}

void GLMesh::Draw(int first, int count) const {
    if (count < 0) {
        // With 36 indices and first = 6 this draws 30. An explicit count is not clamped, so the
        // caller must keep first + count within the index count.
        count = _indexCount - first;
    }
    if (count <= 0) {
        return;
    }
    // The last argument is a byte offset into the bound index buffer: first = 6 becomes 24.
    glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(static_cast<std::size_t>(first) * sizeof(std::uint32_t)));
}

} // namespace engine::gl
