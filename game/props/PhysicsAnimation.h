// PhysicsAnimation: turns a (kinematic) rigid body about its own Z axis on every physics step
// while running, so that the body sweeps what it touches (spinners). Started and stopped through
// IAnimationControl; it does not run until StartAnimation.
#pragma once

#include "engine/core/Object.h"
#include "game/app/Element.h"
#include "game/props/IAnimationControl.h"

namespace engine {
class RigidBody;
}

namespace game {

class PhysicsAnimation : public Element, public IAnimationControl {
public:
    /// The body turned; its object's rotation is what the physics world follows.
    void SetRigidbody(engine::RigidBody* body);
    engine::RigidBody* Rigidbody() const { return _rigidbody.Get(); }
    float Speed() const { return _speed; }
    void SetSpeed(float degreesPerSecond) { _speed = degreesPerSecond; }
    bool IsFixedUpdate() const { return _isFixedUpdate; }

    void StartAnimation() override { _isFixedUpdate = true; }
    void StopAnimation() override { _isFixedUpdate = false; }

    /// While running: rotation = rotation × Euler(0, 0, _speed × fixed step).
    void FixedUpdate() override;

private:
    engine::Ref<engine::RigidBody> _rigidbody;
    float _speed = 90;  // degrees per second
    bool _isFixedUpdate = false;
};

}  // namespace game
