// Camera: draws the layers in its culling mask from its object's pose. Cameras draw in order of
// depth (lower first); each clears as its clear flags say. Registered with the RenderWorld while
// enabled.
//
// Axes: the camera looks along its object's Forward (+Z); the object's Right (+X) is screen right
// and Up (+Y) screen up, whatever its scale. ViewMatrix maps into GL view space (looking down -Z)
// through a mirror of Z, so triangles wound counter-clockwise seen from outside (Mesh) appear
// clockwise in window coordinates: the renderer culls back faces with glFrontFace(GL_CW).
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

struct Ray {
    Vector3 origin;
    Vector3 direction;  // unit length
};

class Camera : public Component {
public:
    float Depth() const { return depth_; }
    void SetDepth(float depth) { depth_ = depth; }
    /// Vertical field of view, degrees.
    float FieldOfView() const { return fieldOfView_; }
    void SetFieldOfView(float degrees) { fieldOfView_ = degrees; }
    float NearClip() const { return near_; }
    float FarClip() const { return far_; }
    void SetClipPlanes(float nearClip, float farClip);
    bool Orthographic() const { return orthographic_; }
    /// Half the view height in world units when orthographic.
    float OrthographicSize() const { return orthographicSize_; }
    void SetOrthographic(bool on, float size = 5) {
        orthographic_ = on;
        orthographicSize_ = size;
    }
    CameraClearFlags ClearFlags() const { return clearFlags_; }
    void SetClearFlags(CameraClearFlags flags) { clearFlags_ = flags; }
    const Color& BackgroundColor() const { return background_; }
    void SetBackgroundColor(const Color& c) { background_ = c; }
    /// Bit i set: objects on layer i are drawn.
    uint32_t CullingMask() const { return cullingMask_; }
    void SetCullingMask(uint32_t mask) { cullingMask_ = mask; }

    /// Width over height of the screen (the RenderWorld's play area).
    float Aspect() const;
    Matrix4 ViewMatrix() const;
    Matrix4 ProjectionMatrix() const;
    /// World point to viewport units (0..1, origin bottom left; z = distance along the view).
    Vector3 WorldToViewportPoint(const Vector3& world) const;
    /// The ray through a viewport point, starting on the near plane.
    Ray ViewportPointToRay(const Vector2& viewport) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    float depth_ = 0;
    float fieldOfView_ = 60;
    float near_ = 0.3f, far_ = 1000;
    bool orthographic_ = false;
    float orthographicSize_ = 5;
    CameraClearFlags clearFlags_ = CameraClearFlags::SolidColor;
    Color background_{0.19f, 0.3f, 0.47f, 1};
    uint32_t cullingMask_ = 0xffffffffu;
};

}  // namespace engine
