#include "game/timescale/RigidbodyFreeze.h"

#include "engine/physics/RigidBody.h"

namespace game {

void RigidbodyFreeze::Freeze(engine::RigidBody& body) {
    if (_frozen) return;
    _frozen = true;
    _kinematic = body.IsKinematic();
    _mass = body.Mass();
    _velocity = body.Velocity();
    _angularVelocity = body.AngularVelocity();
    body.SetKinematic(true);
}

void RigidbodyFreeze::Restore(engine::RigidBody& body) {
    if (!_frozen) return;
    _frozen = false;
    body.SetMass(_mass);  // while still kinematic: the body takes it when it is dynamic again
    body.SetKinematic(_kinematic);
    body.SetVelocity(_velocity);
    body.SetAngularVelocity(_angularVelocity);
}

}  // namespace game
