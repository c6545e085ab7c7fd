/*
 * Keeps a GPU copy of each mesh, keyed by the mesh's address, and refreshes it when the mesh's
 * version changes. Prepare finds or resets the entry and hands it to Upload, which checks the
 * indices, fills the buffers and records the bounds and content key. Buffers are reallocated only
 * when the vertex layout or a count changes. Entries of dead meshes keep their GL objects until
 * CollectGarbage, Clear or a new mesh at the same address releases them, so these calls need the
 * GL context current.
 */
#include "engine/render/gl/MeshCache.h"

#include "engine/core/Log.h"
#include "engine/render/gl/ShaderSources.h"

namespace engine::gl {
namespace {

static_assert(sizeof(Color) == 4 * sizeof(float) && sizeof(Vector3) == 3 * sizeof(float));

// The vertex buffer holds the arrays one after another: positions, normals, uvs, colours.
struct Layout {
    // Byte offsets into the vertex buffer. An absent array takes no room: 4 vertices with normals
    // and colours but no uvs give normals 48, uvs 96, colours 96, total 160.
    size_t positions, normals, uvs, colors, total;
};

Layout LayoutOf(const GpuMesh& g) {
    Layout l{};
    const size_t n = g.vertexCount;
    l.positions = 0;
    l.normals = l.positions + n * sizeof(Vector3);
    l.uvs = l.normals + (g.hasNormals ? n * sizeof(Vector3) : 0);
    l.colors = l.uvs + (g.hasUvs ? n * sizeof(Vector2) : 0);
    l.total = l.colors + (g.hasColors ? n * sizeof(Color) : 0);
    return l;
}

void Attribute(GLuint location, bool present, GLint components, size_t offset) {
    if (!present) {
        glDisableVertexAttribArray(location);  // reads the constant set at start-up
        return;
    }
    glEnableVertexAttribArray(location);
    // Stride 0 means tightly packed. The call captures the buffer bound to GL_ARRAY_BUFFER, so the
    // mesh's own must be bound by now.
    glVertexAttribPointer(location, components, GL_FLOAT, GL_FALSE, 0,
                          reinterpret_cast<const void*>(offset));
}

// FNV-1a over the bytes of an array, continuing from `h`, then a final avalanche per array so
// that sizes and contents of the arrays together make the key.
template <typename T>
uint64_t HashArray(uint64_t h, const std::vector<T>& array) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(array.data());
    const size_t n = array.size() * sizeof(T);
    for (size_t i = 0; i < n; ++i)
        h = (h ^ bytes[i]) * 0x100000001B3ull;
    // Mixing in the byte count makes the split between arrays matter, not just the joined bytes.
    h ^= uint64_t(n) * 0x9E3779B97F4A7C15ull;
    h ^= h >> 29;
    return h * 0xBF58476D1CE4E5B9ull;
}

// Non-zero: 0 marks a dynamic mesh, which never shares its instances.
uint64_t ContentHash(const Mesh& mesh, GLsizei indexCount) {
    uint64_t h = 0xCBF29CE484222325ull;
    h = HashArray(h, mesh.positions);
    h = HashArray(h, mesh.normals);
    h = HashArray(h, mesh.uvs);
    h = HashArray(h, mesh.colors);
    h = HashArray(h, mesh.indices);
    h ^= uint64_t(indexCount);
    return h ? h : 1;
}

}  // namespace

const GpuMesh* MeshCache::Prepare(const Mesh& mesh) {
    GpuMesh& gpu = entries_[&mesh];
    // The address alone can't identify a mesh, since a new one may reuse it; the watch tells
    // whether the entry's mesh still lives.
    if (!gpu.watch.Alive()) {
        // New, or a dead mesh's slot now taken by another mesh at the same address.
        Release(gpu);
        gpu = GpuMesh{};
        gpu.watch = LifeWatch(&mesh);
    }
    if (gpu.version != mesh.Version()) Upload(mesh, gpu);
    return gpu.drawable ? &gpu : nullptr;
}

void MeshCache::Upload(const Mesh& mesh, GpuMesh& gpu) {
    // Recorded before the checks, so a rejected mesh is tried and logged once per version, not on
    // every Prepare.
    gpu.version = mesh.Version();
    const size_t n = mesh.positions.size();
    gpu.drawable = false;
    gpu.content = 0;
    if (n == 0 || mesh.indices.size() < 3) return;
    for (uint32_t i : mesh.indices) {
        if (i >= n) {
            LogError("Mesh '{}': index {} is past its {} vertices; not drawn", mesh.Name(), i, n);
            return;
        }
    }
    // An optional array counts only if it has one element per vertex; any other length is treated
    // as absent.
    const bool hasNormals = mesh.normals.size() == n;
    const bool hasUvs = mesh.uvs.size() == n;
    const bool hasColors = mesh.colors.size() == n;
    // Drops an incomplete last triangle: 8 indices draw as 6.
    const auto indexCount = static_cast<GLsizei>(mesh.indices.size() - mesh.indices.size() % 3);
    // Compared before the fields below are overwritten. When it holds, the storage sizes and
    // attribute offsets still fit and only the contents need replacing.
    const bool sameShape = gpu.vao && gpu.vertexCount == n && gpu.indexCount == indexCount &&
                           gpu.hasNormals == hasNormals && gpu.hasUvs == hasUvs &&
                           gpu.hasColors == hasColors;
    gpu.vertexCount = n;
    gpu.indexCount = indexCount;
    gpu.hasNormals = hasNormals;
    gpu.hasUvs = hasUvs;
    gpu.hasColors = hasColors;
    const Layout l = LayoutOf(gpu);

    if (!gpu.vao) {
        glGenVertexArrays(1, &gpu.vao);
        glGenBuffers(1, &gpu.vbo);
        glGenBuffers(1, &gpu.ibo);
    }
    // The vertex array comes first because it stores the element buffer binding made after it.
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
    const GLenum usage = mesh.dynamic ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
    const auto indexBytes = static_cast<GLsizeiptr>(size_t(indexCount) * sizeof(uint32_t));
    if (!sameShape) {
        ++reallocations_;
        // Allocates without data; the separate arrays are copied in by the calls to put below.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(l.total), nullptr, usage);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, indexBytes, mesh.indices.data(), usage);
        Attribute(kAttribPosition, true, 3, l.positions);
        Attribute(kAttribNormal, hasNormals, 3, l.normals);
        Attribute(kAttribUv, hasUvs, 2, l.uvs);
        Attribute(kAttribColor, hasColors, 4, l.colors);
    } else {
        glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, indexBytes, mesh.indices.data());
    }
    auto put = [](size_t offset, const auto& array) {
        glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(offset),
                        static_cast<GLsizeiptr>(array.size() * sizeof(array[0])), array.data());
    };
    put(l.positions, mesh.positions);
    if (hasNormals) put(l.normals, mesh.normals);
    if (hasUvs) put(l.uvs, mesh.uvs);
    if (hasColors) put(l.colors, mesh.colors);
    // Unbound so that a later element buffer binding can't change this mesh's vertex array.
    glBindVertexArray(0);

    // Safe to read the first position: empty meshes returned earlier.
    Vector3 lo = mesh.positions[0], hi = mesh.positions[0];
    for (const Vector3& p : mesh.positions) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    gpu.bounds = {lo, hi};
    gpu.content = mesh.dynamic ? 0 : ContentHash(mesh, indexCount);
    gpu.drawable = true;
}

void MeshCache::CollectGarbage() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.watch.Alive()) {
            ++it;
            continue;
        }
        // Release comes before erase, while the entry still holds the GL names to delete.
        Release(it->second);
        it = entries_.erase(it);
    }
}

void MeshCache::Clear() {
    for (auto& [mesh, gpu] : entries_)
        Release(gpu);
    entries_.clear();
}

void MeshCache::Release(GpuMesh& gpu) {
    if (gpu.vao) glDeleteVertexArrays(1, &gpu.vao);
    if (gpu.vbo) glDeleteBuffers(1, &gpu.vbo);
    if (gpu.ibo) glDeleteBuffers(1, &gpu.ibo);
    // Zeroed names make a second Release harmless and make Upload generate new objects.
    gpu.vao = gpu.vbo = gpu.ibo = 0;
}

}  // namespace engine::gl
