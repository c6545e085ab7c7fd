// StreamBuilder: builds the per-frame vertex streams on the CPU: particle billboards, trail
// ribbons and the overlay's pixel text, as indexed triangles in world (or overlay) space. The
// arrays keep their capacity across Clear(), so steady frames allocate nothing.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class ParticleSystem;
class TrailRenderer;
}  // namespace engine

namespace engine::gl {

struct StreamVertex {
    Vector3 position;
    Vector2 uv;
    uint32_t color;  // RGBA8, red in the lowest byte
};

class StreamBuilder {
public:
    std::vector<StreamVertex> vertices;
    std::vector<uint32_t> indices;

    void Clear() {
        vertices.clear();
        indices.clear();
    }
    uint32_t IndexCount() const { return static_cast<uint32_t>(indices.size()); }

    /// One camera-facing quad per living particle (right and up: the camera's world axes).
    void AddParticles(const ParticleSystem& system, const Vector3& right, const Vector3& up);
    /// The trail as a ribbon facing `eye` (perspective) or across `viewDir` (orthographic, eye
    /// unused); width and colour go from the newest point to the oldest along its length.
    void AddTrail(const TrailRenderer& trail, const Vector3& eye, const Vector3& viewDir,
                  bool orthographic);
    /// An axis-aligned rectangle in the XY plane.
    void AddRect(float x0, float y0, float x1, float y1, uint32_t color);
    /// Text in the built-in pixel font, top-left at (x, y) with y pointing down, `scale` units a
    /// font pixel.
    void AddText(const char* text, float x, float y, float scale, uint32_t color);

private:
    void AddQuadIndices(uint32_t first);
};

}  // namespace engine::gl
