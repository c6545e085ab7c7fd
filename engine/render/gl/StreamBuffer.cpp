/*
 * Keeps one vertex array with its vertex and index buffers and refills them through Upload. Create
 * records the attribute layout once; Upload only replaces the data, so Create has to come first.
 * Capacities are tracked in bytes and go back to 0 in Destroy.
 */
#include "engine/render/gl/StreamBuffer.h"

#include <algorithm>

namespace engine::gl {

void StreamBuffer::Create(GLsizei stride, std::initializer_list<VertexAttribute> attributes) {
    Destroy();
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    // Bound before the buffers because the element buffer binding is stored in the vertex array,
    // and glVertexAttribPointer captures the current GL_ARRAY_BUFFER.
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    for (const VertexAttribute& a : attributes) {
        glEnableVertexAttribArray(a.location);
        glVertexAttribPointer(a.location, a.components, a.type,
                              a.type == GL_FLOAT ? GL_FALSE : GL_TRUE, stride,
                              reinterpret_cast<const void*>(a.offset));
    }
    glBindVertexArray(0);
}

void StreamBuffer::Destroy() {
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (ibo_) glDeleteBuffers(1, &ibo_);
    vao_ = vbo_ = ibo_ = 0;
    vertexCapacity_ = indexCapacity_ = 0;
}

void StreamBuffer::Upload(const void* vertices, size_t vertexBytes, const uint32_t* indices,
                          size_t indexCount) {
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const size_t indexBytes = indexCount * sizeof(uint32_t);
    // Grow by doubling so that a slowly rising particle count reallocates only a few times.
    if (vertexBytes > vertexCapacity_) {
        // With 1000 bytes held, a need of 1100 allocates 2000 and a need of 5000 allocates 5000.
        // The buffer name stays the same, so the recorded attribute pointers remain valid.
        vertexCapacity_ = std::max(vertexBytes, vertexCapacity_ * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexCapacity_), nullptr,
                     GL_STREAM_DRAW);
    }
    if (indexBytes > indexCapacity_) {
        indexCapacity_ = std::max(indexBytes, indexCapacity_ * 2);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexCapacity_), nullptr,
                     GL_STREAM_DRAW);
    }
    // An empty stream skips the copy, so its pointer is not read.
    if (vertexBytes)
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertexBytes), vertices);
    if (indexBytes)
        glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(indexBytes), indices);
}

}  // namespace engine::gl
