// RigidBody: makes its object (with the colliders on it and its children) a simulated body.
// Dynamic bodies write their pose back to the object after each physics step; kinematic bodies
// follow the object's transform and push dynamic ones.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

struct BodyState;

class RigidBody : public Component {
public:
    float Mass() const { return mass_; }
    void SetMass(float kilograms);
    bool IsKinematic() const { return kinematic_; }
    void SetKinematic(bool kinematic);
    bool UseGravity() const { return useGravity_; }
    void SetUseGravity(bool on);
    float Drag() const { return drag_; }
    void SetDrag(float drag);
    float AngularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);

    Vector3 Velocity() const;
    void SetVelocity(const Vector3& v);
    Vector3 AngularVelocity() const;  // radians per second
    void SetAngularVelocity(const Vector3& w);

    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const Vector3& force, const Vector3& worldPoint,
                            ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    void WakeUp();

    void OnEnable() override;
    void OnDisable() override;

private:
    friend struct PhysicsWorld::Impl;
    BodyState* state_ = nullptr;  // set by the physics world while registered
    float mass_ = 1, drag_ = 0, angularDrag_ = 0.05f;
    bool kinematic_ = false, useGravity_ = true;
};

}  // namespace engine
