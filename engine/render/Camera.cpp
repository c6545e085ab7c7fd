#include "engine/render/Camera.h"

#include <fmt/format.h>

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/render/RenderWorld.h"

namespace engine {

void Camera::SetClipPlanes(float nearClip, float farClip) {
    if (!(nearClip > 0) || !(farClip > nearClip))
        throw std::invalid_argument(fmt::format(
            "Camera clip planes need 0 < near < far, got near {} and far {}", nearClip, farClip));
    near_ = nearClip;
    far_ = farClip;
}

float Camera::Aspect() const {
    return GetEngine().Module<RenderWorld>().Aspect();
}

// The object's axes are the view's axes: local +X is screen right, +Y screen up and +Z (Forward)
// points into the screen. GL's view space looks down -Z, so the inverse pose is followed by a
// mirror of Z; the object's scale is ignored.
Matrix4 Camera::ViewMatrix() const {
    const SceneObject& o = Owner();
    const Matrix4 inverseRotation = glm::mat4_cast(glm::conjugate(glm::normalize(o.Rotation())));
    const Matrix4 worldToCamera = glm::translate(inverseRotation, -o.Position());
    return glm::scale(Matrix4(1.0f), Vector3(1, 1, -1)) * worldToCamera;
}

Matrix4 Camera::ProjectionMatrix() const {
    const float aspect = Aspect();
    if (orthographic_) {
        const float h = orthographicSize_, w = orthographicSize_ * aspect;
        return glm::ortho(-w, w, -h, h, near_, far_);
    }
    return glm::perspective(glm::radians(fieldOfView_), aspect, near_, far_);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    const Vector4 view = ViewMatrix() * Vector4(world, 1);
    const Vector4 clip = ProjectionMatrix() * view;
    float w = clip.w;
    if (std::abs(w) < 1e-12f) w = w < 0 ? -1e-12f : 1e-12f;  // a point in the camera's plane
    return {(clip.x / w + 1) * 0.5f, (clip.y / w + 1) * 0.5f, -view.z};
}

// The ray starts on the near plane (so it never starts inside the camera's own geometry) and, for
// a perspective camera, points away from the eye through the viewport point.
Ray Camera::ViewportPointToRay(const Vector2& viewport) const {
    const SceneObject& o = Owner();
    const Quaternion rotation = glm::normalize(o.Rotation());
    const float aspect = Aspect();
    const float x = viewport.x * 2 - 1, y = viewport.y * 2 - 1;
    Ray ray;
    if (orthographic_) {
        const Vector3 local(x * orthographicSize_ * aspect, y * orthographicSize_, near_);
        ray.origin = o.Position() + rotation * local;
        ray.direction = rotation * Vector3(0, 0, 1);
        return ray;
    }
    const float tanHalf = std::tan(glm::radians(fieldOfView_) * 0.5f);
    const Vector3 local(x * tanHalf * aspect, y * tanHalf, 1);  // on the plane at distance 1
    ray.origin = o.Position() + rotation * (local * near_);
    ray.direction = glm::normalize(rotation * local);
    return ray;
}

void Camera::OnEnable() {
    GetEngine().Module<RenderWorld>().Add(this);
}

void Camera::OnDisable() {
    GetEngine().Module<RenderWorld>().Remove(this);
}

}  // namespace engine
