// MeshCache: the GPU copies of meshes, keyed by Mesh* and checked with the mesh's LifeWatch (so a
// new mesh at a freed mesh's address is never mistaken for it). A mesh is uploaded on first use
// and again when its version changes: in place with glBufferSubData while its sizes stay the same
// (a soft body every frame), into new storage otherwise. Each static upload records a hash of its
// content, so that separately built copies of one shape (road pieces, boxes of one size) can be
// drawn as instances of one mesh. Owns the GL objects; Clear() them while
// the context is current.
#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <unordered_map>

#include "engine/core/Object.h"
#include "engine/render/Mesh.h"

namespace engine::gl {

struct GpuMesh {
    LifeWatch watch;
    GLuint vao = 0, vbo = 0, ibo = 0;
    uint64_t version = 0;
    size_t vertexCount = 0;
    GLsizei indexCount = 0;
    bool hasNormals = false, hasUvs = false, hasColors = false;
    bool drawable = false;  // false: empty or bad indices (logged once per version)
    Bounds bounds;          // of the uploaded positions, mesh space
    /// A 64-bit hash of the uploaded arrays for meshes that are not dynamic, 0 for dynamic
    /// ones: two meshes with the same non-zero content draw the same triangles, so the renderer
    /// may draw one's buffers for the other's instances.
    uint64_t content = 0;

    /// Whether `other` draws the same triangles as this one (itself, or equal content).
    bool SameGeometry(const GpuMesh& other) const {
        return this == &other || (content != 0 && content == other.content);
    }
};

class MeshCache {
public:
    MeshCache() = default;
    ~MeshCache() { Clear(); }
    MeshCache(const MeshCache&) = delete;
    MeshCache& operator=(const MeshCache&) = delete;

    /// The GPU mesh for `mesh`, uploaded if new or changed; nullptr when it cannot be drawn.
    const GpuMesh* Prepare(const Mesh& mesh);
    /// Frees the GPU copies of meshes that no longer exist.
    void CollectGarbage();
    /// Frees every GPU copy.
    void Clear();

    size_t Size() const { return entries_.size(); }
    /// Uploads that needed new buffer storage, since creation (reuse shows as no growth).
    uint64_t Reallocations() const { return reallocations_; }

private:
    void Upload(const Mesh& mesh, GpuMesh& gpu);
    static void Release(GpuMesh& gpu);

    std::unordered_map<const Mesh*, GpuMesh> entries_;
    uint64_t reallocations_ = 0;
};

}  // namespace engine::gl
