// Mesh: triangle geometry in flat arrays (positions, normals, uvs, colours, indices). Shared by
// renderers through std::shared_ptr. A dynamic mesh (a soft body) is edited in place every frame:
// change the arrays, then MarkChanged(); the renderer re-uploads without reallocating while the
// sizes stay the same.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

struct Bounds {
    Vector3 min{0, 0, 0};
    Vector3 max{0, 0, 0};
    Vector3 Center() const { return (min + max) * 0.5f; }
    Vector3 Size() const { return max - min; }
};

class Mesh : public Object {
public:
    explicit Mesh(std::string name = {}) : name_(std::move(name)) {}

    const std::string& Name() const { return name_; }

    std::vector<Vector3> positions;
    std::vector<Vector3> normals;   // one per position; RecalculateNormals fills them
    std::vector<Vector2> uvs;       // optional: empty or one per position
    std::vector<Color> colors;      // optional: empty or one per position
    std::vector<uint32_t> indices;  // triangles, counter-clockwise seen from outside

    /// Marks the mesh as updated every frame (streamed buffers).
    bool dynamic = false;

    /// Call after editing the arrays.
    void MarkChanged();
    /// Bumped by MarkChanged; the renderer uploads when it differs from what it holds.
    uint64_t Version() const { return version_; }

    /// Smooth normals: the area-weighted average of the faces around each vertex.
    void RecalculateNormals();
    /// For positions edited every frame: the normals are recalculated only when next needed
    /// (EnsureNormals, which the renderer calls before it uploads), so frames that draw nothing
    /// (headless runs) skip them.
    void MarkNormalsStale() { normalsStale_ = true; }
    /// Recalculates the normals when they were marked stale.
    void EnsureNormals() {
        if (normalsStale_) RecalculateNormals();
    }
    void RecalculateBounds();
    const Bounds& GetBounds() const { return bounds_; }
    int TriangleCount() const { return static_cast<int>(indices.size() / 3); }

private:
    std::string name_;
    uint64_t version_ = 1;
    Bounds bounds_;
    bool normalsStale_ = false;
};

}  // namespace engine
