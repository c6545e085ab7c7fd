// StreamBuffer: a vertex and index buffer pair refilled from the CPU every frame (particles,
// trails, shadow volumes, the overlay). Storage grows to the largest frame seen and is then
// reused with glBufferSubData, so steady frames allocate nothing. Owns the GL objects; Destroy()
// them while the context is current.
#pragma once

#include <epoxy/gl.h>

#include <cstddef>
#include <cstdint>
#include <initializer_list>

namespace engine::gl {

struct VertexAttribute {
    GLuint location;
    GLint components;
    GLenum type;  // GL_FLOAT or GL_UNSIGNED_BYTE (normalized)
    size_t offset;
};

class StreamBuffer {
public:
    StreamBuffer() = default;
    ~StreamBuffer() { Destroy(); }
    StreamBuffer(const StreamBuffer&) = delete;
    StreamBuffer& operator=(const StreamBuffer&) = delete;

    /// Creates the buffers for vertices of `stride` bytes with these attributes.
    void Create(GLsizei stride, std::initializer_list<VertexAttribute> attributes);
    void Destroy();
    /// Replaces the contents and leaves the vertex array bound.
    void Upload(const void* vertices, size_t vertexBytes, const uint32_t* indices,
                size_t indexCount);
    void Bind() const { glBindVertexArray(vao_); }

private:
    GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
    size_t vertexCapacity_ = 0, indexCapacity_ = 0;  // bytes
};

}  // namespace engine::gl
