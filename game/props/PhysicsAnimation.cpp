/*
 * Advances a spinner by a fixed slice per physics step, so its pace follows simulated time, not
 * the frame rate.
 */
#include "game/props/PhysicsAnimation.h"

#include "engine/core/Time.h"
#include "engine/physics/RigidBody.h"

namespace game {

void PhysicsAnimation::SetRigidbody(engine::RigidBody* body) {
    _rigidbody = engine::Ref<engine::RigidBody>(body);
}

void PhysicsAnimation::FixedUpdate() {
    engine::RigidBody* body = _rigidbody.Get();
    if (!_isFixedUpdate || !body) return;
    engine::SceneObject& o = body->Owner();
    // At 90 degrees per second, a 0.02 s step turns 1.8 degrees.
    const float angle = _speed * GetTime().FixedDeltaTime();
    o.SetRotation(o.Rotation() * engine::QuaternionFromEuler({0, 0, angle}));
}

}  // namespace game
