// Frustum: the six planes of a view-projection matrix, for box-in-view tests (culling and the
// renderers' visibility).
#pragma once

#include "engine/core/Math.h"
#include "engine/render/Mesh.h"

namespace engine::gl {

class Frustum {
public:
    explicit Frustum(const Matrix4& viewProjection);
    /// True when the world-space box touches the frustum (conservative: may say true near a
    /// corner the box misses).
    bool Intersects(const Bounds& box) const;

private:
    Vector4 planes_[6];  // inside where dot(plane.xyz, p) + plane.w >= 0
};

/// The world-space box around `local` transformed by `m`.
Bounds TransformBounds(const Bounds& local, const Matrix4& m);

}  // namespace engine::gl
