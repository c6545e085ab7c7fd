/*
 * Switches a rigid body between normal and slow motion by rescaling its mass and velocities.
 * Update picks the scale each frame, and FixedUpdate adds gravity in proportion to it.
 */
#include "game/timescale/RigidbodyTimeScale.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/runtime/Application.h"
#include "game/app/BaseApplication.h"

namespace game {

void RigidbodyTimeScale::Awake() {
    _rigidbody = GetComponent<engine::RigidBody>();
    SetTimeScale(_timeScale);
}

void RigidbodyTimeScale::SetTimeScale(float scale) {
    engine::RigidBody* body = _rigidbody.Get();
    if (!body) {
        // Without a body only the scale is kept; first stays unchanged.
        _timeScale = std::abs(scale);
        return;
    }
    if (_freeze.Frozen()) {
        _freeze.Restore(*body);  // the state before the freeze: the previous scale undone
    } else if (!first) {
        // Undoing first keeps scales from piling up. At 0.05, mass 2 and velocity 10 become 40 and
        // 0.5; the next call turns them back into 2 and 10 before applying its own scale.
        const float p = _timeScale;
        body->SetMass(body->Mass() * p);
        body->SetVelocity(body->Velocity() / p);
        body->SetAngularVelocity(body->AngularVelocity() / p);
    }
    first = false;
    _timeScale = std::abs(scale);
    const float p = _timeScale;
    if (p < RigidbodyFreeze::kMinimumScale) {
        _freeze.Freeze(*body);
        return;
    }
    body->SetMass(body->Mass() / p);
    body->SetVelocity(body->Velocity() * p);
    body->SetAngularVelocity(body->AngularVelocity() * p);
}

void RigidbodyTimeScale::Update() {
    SetTimeScale(App().Platform().Pointer().Held() ? kHeldTimeScale : 1.0f);
}

void RigidbodyTimeScale::FixedUpdate() {
    engine::RigidBody* body = _rigidbody.Get();
    // A frozen body is kinematic and takes no velocity.
    if (!body || _freeze.Frozen()) return;
    const engine::Vector3 gravity = GetEngine().Module<engine::PhysicsWorld>().Gravity();
    body->SetVelocity(body->Velocity() +
                      GetTime().FixedDeltaTime() * _timeScale * gravity / body->Mass());
}

}  // namespace game
