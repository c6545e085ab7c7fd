/*
 * Checks joint settings and connects joints to the physics world. Enabling a joint registers it
 * with the world's Impl, which sets state_. A setter stores its value and then marks that state
 * dirty, so the Bullet constraint is rebuilt at a later structure sync and not inside the setter.
 */
#include "engine/physics/Joint.h"

#include <cmath>
#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/RigidBody.h"

namespace engine {

void Joint::SetConnectedBody(RigidBody* body) {
    connected_ = body;
    JointChanged();
}

void Joint::SetAnchor(const Vector3& a) {
    if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(a.z))
        throw std::invalid_argument("Joint anchor must be finite");
    anchor_ = a;
    JointChanged();
}

void Joint::OnEnable() {
    GetEngine().Module<PhysicsWorld>().Internals().AddJoint(this);
}

void Joint::OnDisable() {
    GetEngine().Module<PhysicsWorld>().Internals().RemoveJoint(this);
}

void Joint::JointChanged() {
    // Null while unregistered: the new value is simply kept and read when the constraint is built.
    if (!state_) return;
    state_->dirty = true;
    GetEngine().Module<PhysicsWorld>().Internals().MarkStructureDirty();
}

void HingeJoint::SetAxis(const Vector3& axis) {
    if (!(glm::length(axis) > 0) || !std::isfinite(glm::length(axis)))
        throw std::invalid_argument("HingeJoint axis must be a non-zero finite vector");
    axis_ = axis;
    JointChanged();
}

}  // namespace engine
