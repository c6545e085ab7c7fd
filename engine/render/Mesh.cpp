#include "engine/render/Mesh.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

namespace engine {

void Mesh::MarkChanged() {
    ++version_;
    RecalculateBounds();
}

// Each face adds its unnormalised cross product to its three corners: the cross product's length
// is twice the face's area, so larger faces weigh more. Runs every frame for dynamic meshes, so it
// reuses the normal array when it already has one entry per position.
void Mesh::RecalculateNormals() {
    normalsStale_ = false;
    const size_t count = positions.size();
    normals.resize(count);
    std::fill(normals.begin(), normals.end(), Vector3(0.0f));
    const size_t end = indices.size() - indices.size() % 3;
    for (size_t i = 0; i < end; i += 3) {
        const uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
        if (a >= count || b >= count || c >= count)
            throw std::invalid_argument(
                fmt::format("Mesh '{}': triangle {} uses a vertex index past the {} positions",
                            name_, i / 3, count));
        const Vector3 face = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
        normals[a] += face;
        normals[b] += face;
        normals[c] += face;
    }
    for (Vector3& n : normals) {
        const float length = glm::length(n);
        n = length > 1e-20f ? n / length : Vector3(0, 1, 0);  // unused or degenerate: face up
    }
}

void Mesh::RecalculateBounds() {
    if (positions.empty()) {
        bounds_ = Bounds{};
        return;
    }
    Vector3 lo = positions[0], hi = positions[0];
    for (const Vector3& p : positions) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    bounds_.min = lo;
    bounds_.max = hi;
}

}  // namespace engine
