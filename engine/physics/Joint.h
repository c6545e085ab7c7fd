// Joints between a body and another body (or the world when connectedBody is null).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

class RigidBody;
struct JointState;

class Joint : public Component {
public:
    RigidBody* ConnectedBody() const { return connected_.Get(); }
    void SetConnectedBody(RigidBody* body);
    /// Anchor in this object's local space.
    const Vector3& Anchor() const { return anchor_; }
    void SetAnchor(const Vector3& a);

    void OnEnable() override;
    void OnDisable() override;

protected:
    /// Rebuilds the constraint after a parameter change.
    void JointChanged();

    Ref<RigidBody> connected_;
    Vector3 anchor_{0, 0, 0};

private:
    friend struct PhysicsWorld::Impl;
    JointState* state_ = nullptr;  // set by the physics world while registered
};

class FixedJoint : public Joint {};

class HingeJoint : public Joint {
public:
    /// Hinge axis in this object's local space.
    const Vector3& Axis() const { return axis_; }
    void SetAxis(const Vector3& axis);

private:
    Vector3 axis_{1, 0, 0};
};

}  // namespace engine
