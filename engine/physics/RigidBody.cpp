/*
 * Passes a component's physics settings and requests on to its Bullet body. Mass, drag, gravity
 * and kinematic settings are stored in the component and, where a state exists, also reach Bullet
 * at once or through a later rebuild. Velocities, forces and torques are not stored here: they
 * first have the world bring its structure up to date, and are dropped for a kinematic body or one
 * without a state. Enabling and disabling register and unregister the body with the physics world,
 * which owns that state.
 */
#include "engine/physics/RigidBody.h"

#include <cmath>
#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsConvert.h"
#include "engine/physics/PhysicsWorldImpl.h"

namespace engine {
namespace {

// Runs before anything is changed, so a NaN or infinity throws without reaching Bullet, where it
// would spread through the body's motion.
void RequireFinite(const Vector3& v, const char* what) {
    if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z))
        throw std::invalid_argument(std::string(what) + " must be finite");
}

// I * v in world space, from Bullet's inverse inertia (zero where the body cannot turn).
btVector3 InertiaTimes(const btRigidBody& rb, const btVector3& v) {
    const btMatrix3x3& inv = rb.getInvInertiaTensorWorld();
    // A singular matrix has no inverse; computing one would divide by this determinant.
    if (std::abs(inv.determinant()) < 1e-12f) return btVector3(0, 0, 0);
    return inv.inverse() * v;
}

// The body's Bullet object with its shape and mass built (a body enabled this frame is built
// lazily), or null when the body is not in a world.
btRigidBody* Built(BodyState* state, Engine& engine) {
    if (!state) return nullptr;
    engine.Module<PhysicsWorld>().Internals().SyncStructure();
    return state->rb.get();
}

}  // namespace

void RigidBody::SetMass(float kilograms) {
    // Written as a negated comparison because NaN fails every comparison and so is rejected too.
    if (!(kilograms > 0) || !std::isfinite(kilograms))
        throw std::invalid_argument("RigidBody mass must be positive and finite");
    mass_ = kilograms;
    if (!state_ || kinematic_) return;
    // Inertia scales with mass for the same shape.
    btRigidBody& rb = *state_->rb;
    // The old mass is recovered from Bullet's inverse. Going from 2 kg to 6 kg, an inverse inertia
    // of 0.25 gives 4, scaled by 6 / 2 to 12. With an inverse mass of zero the factor is 1.
    const float old = rb.getInvMass() > 0 ? 1 / rb.getInvMass() : kilograms;
    const btVector3 inv = rb.getInvInertiaDiagLocal();
    // An axis with zero inverse inertia stays zero, which Bullet reads as unable to turn.
    btVector3 inertia(inv.x() > 0 ? 1 / inv.x() : 0, inv.y() > 0 ? 1 / inv.y() : 0,
                      inv.z() > 0 ? 1 / inv.z() : 0);
    rb.setMassProps(kilograms, inertia * (kilograms / old));
    // setMassProps changes only the local inertia; the world-space tensor, which InertiaTimes
    // reads, has to be refreshed separately.
    rb.updateInertiaTensor();
}

void RigidBody::SetKinematic(bool kinematic) {
    if (kinematic == kinematic_) return;
    kinematic_ = kinematic;
    if (!state_) return;
    // Nothing is rebuilt here: this marks the body, the next call marks the world, and the work
    // waits for SyncStructure.
    state_->dirty = true;
    GetEngine().Module<PhysicsWorld>().Internals().MarkStructureDirty();
}

void RigidBody::SetUseGravity(bool on) {
    useGravity_ = on;
    if (!state_) return;
    btRigidBody& rb = *state_->rb;
    if (on) {
        rb.setFlags(rb.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        // Clearing the flag alone does not give back the gravity zeroed when it was switched off.
        if (!kinematic_) rb.setGravity(ToBt(GetEngine().Module<PhysicsWorld>().Gravity()));
    } else {
        rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        // The flag only keeps the world from assigning gravity; the value already on the body must
        // be cleared too.
        rb.setGravity(btVector3(0, 0, 0));
    }
    rb.activate(true);
}

void RigidBody::SetDrag(float drag) {
    if (!(drag >= 0) || !std::isfinite(drag))
        throw std::invalid_argument("RigidBody drag must be finite and >= 0");
    drag_ = drag;
    // Bullet sets both dampings together, so the angular one is passed again. A drag of 0.5
    // becomes about 0.39, and 0 stays 0.
    if (state_) state_->rb->setDamping(DampingFromDrag(drag_), DampingFromDrag(angularDrag_));
}

void RigidBody::SetAngularDrag(float drag) {
    if (!(drag >= 0) || !std::isfinite(drag))
        throw std::invalid_argument("RigidBody angular drag must be finite and >= 0");
    angularDrag_ = drag;
    if (state_) state_->rb->setDamping(DampingFromDrag(drag_), DampingFromDrag(angularDrag_));
}

Vector3 RigidBody::Velocity() const {
    return state_ ? ToVector3(state_->rb->getLinearVelocity()) : Vector3(0);
}

void RigidBody::SetVelocity(const Vector3& v) {
    RequireFinite(v, "RigidBody velocity");
    btRigidBody* rb = kinematic_ ? nullptr : Built(state_, GetEngine());
    // The velocity is lost in this case, not kept for a later enable.
    if (!rb) return;
    rb->setLinearVelocity(ToBt(v));
    // A sleeping body is not integrated, so without this the new velocity would have no effect.
    state_->rb->activate(true);
}

Vector3 RigidBody::AngularVelocity() const {
    return state_ ? ToVector3(state_->rb->getAngularVelocity()) : Vector3(0);
}

void RigidBody::SetAngularVelocity(const Vector3& w) {
    RequireFinite(w, "RigidBody angular velocity");
    btRigidBody* rb = kinematic_ ? nullptr : Built(state_, GetEngine());
    if (!rb) return;
    rb->setAngularVelocity(ToBt(w));
    state_->rb->activate(true);
}

// Force and Acceleration accumulate until the next step (Bullet clears them after it);
// Impulse and VelocityChange change the velocity at once.
void RigidBody::AddForce(const Vector3& force, ForceMode mode) {
    RequireFinite(force, "RigidBody force");
    btRigidBody* built = kinematic_ ? nullptr : Built(state_, GetEngine());
    if (!built) return;
    btRigidBody& rb = *built;
    const btVector3 f = ToBt(force);
    switch (mode) {
        case ForceMode::Force:
            rb.applyCentralForce(f);
            break;
        case ForceMode::Acceleration:
            // Bullet divides by mass, so multiplying first cancels it: 3 m/s² on 2 kg is applied
            // as 6 N.
            rb.applyCentralForce(f * mass_);
            break;
        case ForceMode::Impulse:
            rb.applyCentralImpulse(f);
            break;
        case ForceMode::VelocityChange:
            rb.applyCentralImpulse(f * mass_);
            break;
    }
    rb.activate(true);
}

void RigidBody::AddForceAtPosition(const Vector3& force, const Vector3& worldPoint,
                                   ForceMode mode) {
    RequireFinite(force, "RigidBody force");
    RequireFinite(worldPoint, "RigidBody force position");
    btRigidBody* built = kinematic_ ? nullptr : Built(state_, GetEngine());
    if (!built) return;
    btRigidBody& rb = *built;
    // Bullet takes the offset from the centre of mass in world axes, and adds the torque offset ×
    // force to the central push.
    const btVector3 rel = ToBt(worldPoint) - rb.getCenterOfMassPosition();
    const btVector3 f = ToBt(force);
    switch (mode) {
        case ForceMode::Force:
            rb.applyForce(f, rel);
            break;
        case ForceMode::Acceleration:
            rb.applyForce(f * mass_, rel);
            break;
        case ForceMode::Impulse:
            rb.applyImpulse(f, rel);
            break;
        case ForceMode::VelocityChange:
            rb.applyImpulse(f * mass_, rel);
            break;
    }
    rb.activate(true);
}

void RigidBody::AddTorque(const Vector3& torque, ForceMode mode) {
    RequireFinite(torque, "RigidBody torque");
    btRigidBody* built = kinematic_ ? nullptr : Built(state_, GetEngine());
    if (!built) return;
    btRigidBody& rb = *built;
    const btVector3 t = ToBt(torque);
    switch (mode) {
        case ForceMode::Force:
            rb.applyTorque(t);
            break;
        // Acts at once, unlike the stored torque above: 10 rad/s² with a 0.02 s step adds 0.2
        // rad/s.
        case ForceMode::Acceleration:
            // The next step's spin-up, given now: a torque would be stored and divided by the
            // inertia of the step, which a resize of the body's shapes before it changes.
            rb.setAngularVelocity(rb.getAngularVelocity() +
                                  t * GetEngine().GetTime().FixedDeltaTime());
            break;
        case ForceMode::Impulse:
            rb.applyTorqueImpulse(t);
            break;
        case ForceMode::VelocityChange:
            // applyTorqueImpulse multiplies by the inverse inertia, which this product cancels:
            // with inertia 4, a change of 2 rad/s needs an impulse of 8.
            rb.applyTorqueImpulse(InertiaTimes(rb, t));
            break;
    }
    rb.activate(true);
}

void RigidBody::WakeUp() {
    if (state_) state_->rb->activate(true);
}

void RigidBody::OnEnable() {
    GetEngine().Module<PhysicsWorld>().Internals().AddBody(this);
}

void RigidBody::OnDisable() {
    // The world clears and reuses the states of removed bodies, so pointers into this one must not
    // be kept past here.
    GetEngine().Module<PhysicsWorld>().Internals().RemoveBody(this);
}

}  // namespace engine
