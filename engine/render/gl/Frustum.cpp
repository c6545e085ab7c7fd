#include "engine/render/gl/Frustum.h"

namespace engine::gl {

// Gribb and Hartmann: each plane is the last row of the matrix plus or minus another row.
Frustum::Frustum(const Matrix4& m) {
    const glm::mat4 t = glm::transpose(m);  // t[i] is row i of m
    planes_[0] = t[3] + t[0];
    planes_[1] = t[3] - t[0];
    planes_[2] = t[3] + t[1];
    planes_[3] = t[3] - t[1];
    planes_[4] = t[3] + t[2];
    planes_[5] = t[3] - t[2];
}

bool Frustum::Intersects(const Bounds& box) const {
    for (const Vector4& p : planes_) {
        // The box corner furthest along the plane's normal.
        const Vector3 corner(p.x >= 0 ? box.max.x : box.min.x, p.y >= 0 ? box.max.y : box.min.y,
                             p.z >= 0 ? box.max.z : box.min.z);
        if (p.x * corner.x + p.y * corner.y + p.z * corner.z + p.w < 0) return false;
    }
    return true;
}

Bounds TransformBounds(const Bounds& local, const Matrix4& m) {
    const Vector3 center = Vector3(m * Vector4(local.Center(), 1.0f));
    const Vector3 half = local.Size() * 0.5f;
    Vector3 extent(0.0f);
    for (int axis = 0; axis < 3; ++axis)
        extent += glm::abs(Vector3(m[axis])) * half[axis];
    return {center - extent, center + extent};
}

}  // namespace engine::gl
